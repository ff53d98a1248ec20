#!/usr/bin/env python3
"""Local HTTPS stand-in for the vendor's download and statistics servers.

Listens on 127.0.0.1 with three certificates, one port each:
  trusted    signed by the test CA (in the Wine prefix's ROOT store)
  wronghost  signed by the test CA for another host name
  untrusted  signed by a CA nobody trusts
and writes {"trusted": port, ...} to --ports-file once listening.

Routes:
  GET /hello                 a short text
  GET /files/<path>          a file of --files-dir
  GET /api/count/flow?data=  statistics endpoint: the decoded "data" text is
                             recorded; GET /__records returns them as JSON
                             and DELETE /__records clears them
"""
import argparse
import json
import os
import ssl
import sys
import threading
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class State:
    def __init__(self, files_dir):
        self.files_dir = files_dir
        self.lock = threading.Lock()
        self.records = []


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "LumivaneTestServer/1"

    def setup(self):
        # The TLS handshake happens here, on the request's own thread, so a
        # client that never finishes it cannot stall the listener.
        self.request.do_handshake()
        super().setup()

    def log_message(self, fmt, *args):  # keep test output quiet
        pass

    @property
    def state(self):
        return self.server.state

    def send_body(self, status, body, content_type="text/plain; charset=utf-8", headers=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for k, v in headers:
            self.send_header(k, v)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        path = url.path
        if path == "/hello":
            return self.send_body(200, b"hello from the test server\n")
        if path == "/__records":
            with self.state.lock:
                body = json.dumps(self.state.records).encode()
            return self.send_body(200, body, "application/json")
        if path == "/api/count/flow":
            query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
            record = {
                "raw_query": url.query,
                "data": query.get("data", [None])[0],
                "headers": [[k, v] for k, v in self.headers.items()],
            }
            with self.state.lock:
                self.state.records.append(record)
            return self.send_body(200, b'{"code":0}', "application/json")
        if path.startswith("/files/"):
            rel = urllib.parse.unquote(path[len("/files/"):])
            full = os.path.realpath(os.path.join(self.state.files_dir, rel))
            root = os.path.realpath(self.state.files_dir)
            if not full.startswith(root + os.sep) or not os.path.isfile(full):
                return self.send_body(404, b"<html><body>404 Not Found</body></html>", "text/html")
            with open(full, "rb") as f:
                return self.send_body(200, f.read(), "application/octet-stream")
        return self.send_body(404, b"<html><body>404 Not Found</body></html>", "text/html")

    def do_DELETE(self):
        if urllib.parse.urlsplit(self.path).path == "/__records":
            with self.state.lock:
                self.state.records.clear()
            return self.send_body(200, b"cleared\n")
        return self.send_body(404, b"not found\n")


def make_server(state, pki, name, port):
    httpd = ThreadingHTTPServer(("127.0.0.1", port), Handler)
    httpd.daemon_threads = True
    httpd.state = state
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(os.path.join(pki, name + ".pem"), os.path.join(pki, name + ".key"))
    httpd.socket = ctx.wrap_socket(httpd.socket, server_side=True, do_handshake_on_connect=False)
    httpd.handle_error = lambda request, client_address: None  # failed handshakes are expected
    return httpd


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--pki", required=True)
    ap.add_argument("--files-dir", required=True)
    ap.add_argument("--ports-file", required=True)
    ap.add_argument("--port", type=int, default=0, help="port of the trusted listener")
    args = ap.parse_args()
    state = State(args.files_dir)
    servers = {
        "trusted": make_server(state, args.pki, "server", args.port),
        "wronghost": make_server(state, args.pki, "wronghost", 0),
        "untrusted": make_server(state, args.pki, "untrusted", 0),
    }
    for s in servers.values():
        threading.Thread(target=s.serve_forever, daemon=True).start()
    ports = {k: s.server_address[1] for k, s in servers.items()}
    tmp = args.ports_file + ".tmp"
    with open(tmp, "w") as f:
        json.dump(ports, f)
    os.replace(tmp, args.ports_file)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
