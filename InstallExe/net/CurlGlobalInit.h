#pragma once

// Initialises libcurl's global state (and through it OpenSSL and c-ares)
// exactly once per process. libcurl requires this before any thread creates
// a handle, and its global init is not thread-safe; call it before starting
// other threads, or from any thread: concurrent first calls wait for one
// initialisation. Returns the result of that initialisation (0 = CURLE_OK).
int EnsureCurlGlobalInit();
