#!/usr/bin/env python3
"""Local stand-in for the vendor's download and statistics servers.

Listens on 127.0.0.1, one port per listener:
  trusted    HTTPS, certificate signed by the test CA (in the Wine prefix's ROOT store)
  wronghost  HTTPS, certificate signed by the test CA for another host name
  untrusted  HTTPS, certificate signed by a CA nobody trusts
  missingroot HTTPS, certificate signed by a root the ROOT store lacks until a
             test adds it
  plain      HTTP, no TLS
and writes {"trusted": port, ...} to --ports-file once listening.

Routes (every listener serves all of them):
  GET /hello                 a short text
  GET /files/<path>          a file of --files-dir; /dl/<path> serves <files-dir>/dl/<path>
      ?short=N               announce the full length, send N bytes, close
      ?cut=N                 announce no length, send N bytes, close
      ?reset=N               send N bytes, then reset the connection (RST)
      ?stall=S[&after=N][&id=ID]
                             send the headers (and N bytes), then send nothing
                             for up to S seconds; the outcome ("client" when the
                             client hung up first, "server" when the time ran
                             out) is readable at GET /__stalls/ID
      ?trickle=N[&interval=MS]
                             send N bytes every MS milliseconds (default 100)
  GET /__dl_options?<query> makes <query> (e.g. trickle=4096) the options of
                             every /dl/ request that brings none; no query clears them
  GET /__flow_delay?node=N&seconds=S
                             answers statistics events named N only S seconds
                             after recording them; no query clears every delay
  GET /__hits?listener=L&path=P
                             how many requests for path P reached listener L
                             ("server", "wronghost", "untrusted" or "plain")
  GET /__requests?path=P     the requests for path P, oldest first, as JSON:
                             [{"listener": L, "received": <Unix time>,
                               "finished": <Unix time the whole file was sent, or null>}, ...]
  GET /status/<code>         answers <code> with a short body and no Location
  GET /redirect?to=<target>  302 to <target>
  GET /redirect-loop         302 to itself, for ever
  GET /echo                  the request line and the header lines, in arrival
                             order, one per line
  GET /api/count/flow?data=  statistics endpoint: the "data" value, percent-decoded
                             as any web server does, is recorded with its arrival
                             time as "data", one character per received byte
                             (Latin-1), so the exact bytes can be compared; the
                             undecoded query is kept as "raw_query". GET /__records
                             returns them as JSON and DELETE /__records clears them
"""
import argparse
import json
import os
import select
import socket
import ssl
import struct
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

NOT_FOUND = b"<html><body>404 Not Found</body></html>"


class State:
    def __init__(self, files_dir):
        self.files_dir = files_dir
        self.lock = threading.Lock()
        self.records = []
        self.stalls = {}
        self.dl_options = ""
        self.flow_delays = {}
        self.hits = []  # [listener, path, arrival time, time a file was sent in full] of every request


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "LumivaneTestServer/1"

    def setup(self):
        # The TLS handshake happens here, on the request's own thread, so a
        # client that never finishes it cannot stall the listener.
        if isinstance(self.request, ssl.SSLSocket):
            self.request.do_handshake()
        super().setup()

    def log_message(self, fmt, *args):  # keep test output quiet
        pass

    @property
    def state(self):
        return self.server.state

    def send_head(self, status, length, content_type="text/plain; charset=utf-8", headers=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        if length is not None:
            self.send_header("Content-Length", str(length))
        for k, v in headers:
            self.send_header(k, v)
        self.end_headers()

    def send_body(self, status, body, content_type="text/plain; charset=utf-8", headers=()):
        self.send_head(status, len(body), content_type, headers)
        if self.command != "HEAD":
            self.wfile.write(body)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        path = url.path
        self.hit = [self.server.listener, path, time.time(), None]
        with self.state.lock:
            self.state.hits.append(self.hit)
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        if path.startswith("/dl/") and not url.query:
            # A program whose download address is built in cannot add a query:
            # the options set with /__dl_options stand in for it.
            with self.state.lock:
                query = urllib.parse.parse_qs(self.state.dl_options, keep_blank_values=True)
        arg = lambda name, default=None: query.get(name, [default])[0]
        if path == "/__flow_delay":
            with self.state.lock:
                if arg("node") is None:
                    self.state.flow_delays.clear()
                else:
                    self.state.flow_delays[arg("node")] = float(arg("seconds", "0"))
            return self.send_body(200, b"set\n")
        if path == "/__hits":
            with self.state.lock:
                count = sum(1 for h in self.state.hits if tuple(h[:2]) == (arg("listener"), arg("path")))
            return self.send_body(200, str(count).encode())
        if path == "/__requests":
            with self.state.lock:
                found = [{"listener": h[0], "received": h[2], "finished": h[3]}
                         for h in self.state.hits if h[1] == arg("path")]
            return self.send_body(200, json.dumps(found).encode(), "application/json")
        if path == "/__dl_options":
            with self.state.lock:
                self.state.dl_options = url.query
            return self.send_body(200, b"set\n")
        if path == "/hello":
            return self.send_body(200, b"hello from the test server\n")
        if path == "/echo":
            lines = [self.requestline] + ["%s: %s" % (k, v) for k, v in self.headers.items()]
            return self.send_body(200, ("\n".join(lines) + "\n").encode("latin-1"))
        if path == "/__records":
            with self.state.lock:
                body = json.dumps(self.state.records).encode()
            return self.send_body(200, body, "application/json")
        if path.startswith("/__stalls/"):
            with self.state.lock:
                outcome = self.state.stalls.get(path[len("/__stalls/"):])
            if outcome is None:
                return self.send_body(404, b"unknown stall\n")
            return self.send_body(200, outcome.encode())
        if path == "/api/count/flow":
            # Decoded to bytes, not to UTF-8 text: a value's code-page bytes
            # must come back exactly as the client sent them.
            data = urllib.parse.parse_qs(url.query, keep_blank_values=True, encoding="latin-1").get("data", [None])[0]
            record = {
                "received": time.time(),
                "raw_query": url.query,
                "data": data,
                "headers": [[k, v] for k, v in self.headers.items()],
            }
            with self.state.lock:
                self.state.records.append(record)
                try:
                    delay = self.state.flow_delays.get(json.loads(record["data"] or "{}").get("node"), 0)
                except ValueError:
                    delay = 0
            # Recorded on arrival, answered late: a slow statistics server.
            time.sleep(delay)
            return self.send_body(200, b'{"code":0}', "application/json")
        if path.startswith("/status/"):
            code = int(path[len("/status/"):])
            return self.send_body(code, b"status %d without a location\n" % code)
        if path == "/redirect":
            return self.send_body(302, b"moved\n", headers=[("Location", arg("to", "/hello"))])
        if path == "/redirect-loop":
            return self.send_body(302, b"again\n", headers=[("Location", "/redirect-loop")])
        for prefix, folder in (("/files/", ""), ("/dl/", "dl")):
            if path.startswith(prefix):
                return self.send_file(os.path.join(folder, urllib.parse.unquote(path[len(prefix):])), arg)
        return self.send_body(404, NOT_FOUND, "text/html")

    def send_file(self, rel, arg):
        root = os.path.realpath(self.state.files_dir)
        full = os.path.realpath(os.path.join(root, rel))
        if not full.startswith(root + os.sep) or not os.path.isfile(full):
            return self.send_body(404, NOT_FOUND, "text/html")
        size = os.path.getsize(full)
        with open(full, "rb") as f:
            if arg("cut") is not None:
                # No length announced: the client can only take the closed
                # connection for the end of the body.
                self.send_head(200, None, "application/octet-stream", [("Connection", "close")])
                self.wfile.write(f.read(int(arg("cut"))))
                self.close_connection = True
                return
            if arg("short") is not None:
                self.send_head(200, size, "application/octet-stream")
                self.wfile.write(f.read(int(arg("short"))))
                self.close_connection = True
                return
            if arg("reset") is not None:
                self.send_head(200, size, "application/octet-stream")
                self.wfile.write(f.read(int(arg("reset"))))
                self.reset_connection()
                return
            if arg("stall") is not None:
                self.send_head(200, size, "application/octet-stream")
                self.wfile.write(f.read(int(arg("after", "0"))))
                self.stall(float(arg("stall")), arg("id"))
                return
            self.send_head(200, size, "application/octet-stream")
            if arg("trickle") is not None:
                step, pause = int(arg("trickle")), int(arg("interval", "100")) / 1000.0
                while True:
                    chunk = f.read(step)
                    if not chunk:
                        break
                    self.wfile.write(chunk)
                    time.sleep(pause)
                return
            while True:
                chunk = f.read(1 << 20)
                if not chunk:
                    break
                self.wfile.write(chunk)
            with self.state.lock:
                self.hit[3] = time.time()

    def reset_connection(self):
        # SO_LINGER with a zero timeout turns close() into a TCP reset.
        self.request.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.request.close()
        self.close_connection = True

    def stall(self, seconds, stall_id):
        # Nothing more is sent; the client can only hang up (its socket turns
        # readable: close_notify, FIN or RST) or wait until the time runs out.
        if stall_id:
            with self.state.lock:
                self.state.stalls[stall_id] = "pending"
        deadline = time.monotonic() + seconds
        outcome = "server"
        while time.monotonic() < deadline:
            readable, _, _ = select.select([self.request], [], [], 0.1)
            if readable:
                outcome = "client"
                break
        if stall_id:
            with self.state.lock:
                self.state.stalls[stall_id] = outcome
        self.close_connection = True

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
    httpd.listener = name or "plain"
    if name:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(os.path.join(pki, name + ".pem"), os.path.join(pki, name + ".key"))
        httpd.socket = ctx.wrap_socket(httpd.socket, server_side=True, do_handshake_on_connect=False)
    # Failed handshakes, resets and clients that hang up are expected here.
    httpd.handle_error = lambda request, client_address: None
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
        "missingroot": make_server(state, args.pki, "missingroot", 0),
        "plain": make_server(state, args.pki, None, 0),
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
