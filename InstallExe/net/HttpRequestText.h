// The text rules of the client's GET requests, kept apart from the transfer
// so they can be checked without a server.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The address actually requested for `url`: the URL itself when it contains
// "http://" or "https://" anywhere (also inside its query), otherwise
// "https://" followed by the URL (transfers are HTTPS only).
std::string EffectiveUrl(const std::string& url);

// The host part for the "Host: " line: the URL without leading and trailing
// spaces, from after its first "://" up to the next "/" (port included);
// nullopt when the trimmed URL has no "://".
std::optional<std::string> HostPartOf(const std::string& url);

// The request headers of a GET of `url`, in sending order: Accept,
// Accept-Language, User-Agent, Host (only when the URL has a host part),
// Connection.
std::vector<std::string> RequestHeaderLines(const std::string& url);
