// libcurl, loaded on the first send rather than with the program: it brings
// some thirty libraries (TLS, name services, compression) whose linking costs
// every start, while a game sends only now and then, if ever.
#pragma once

#include <curl/curl.h>

#include <string>
#include <vector>

struct CurlLibrary {
  CURLcode (*global_init)(long flags);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
  CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...);
  void (*easy_cleanup)(CURL* easy);
  CURLM* (*multi_init)();
  CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
  CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
  CURLMcode (*multi_perform)(CURLM* multi, int* running);
  CURLMcode (*multi_poll)(CURLM* multi, curl_waitfd extra[], unsigned int count, int timeoutMs,
                          int* ready);
  CURLMsg* (*multi_info_read)(CURLM* multi, int* left);
  CURLMcode (*multi_cleanup)(CURLM* multi);
  curl_slist* (*slist_append)(curl_slist* list, const char* text);
  void (*slist_free_all)(curl_slist* list);
};

// Loads the first of names that the system finds and initialises it. False
// when none is found, the one found lacks a function or does not start; then
// *problem says which library (and which function): "no libcurl (<the
// system's reason for each name>)", "<name> lacks <function>" or "<name> did
// not start (curl_global_init: <code>)".
bool LoadCurl(const std::vector<const char*>& names, CurlLibrary& curl, std::string* problem);

// The library (libcurl.so.4, else libcurl-gnutls.so.4), loaded and
// initialised once (safe from any thread); null when it cannot be, and then
// nothing can be sent: *problem (when given) then says why, as LoadCurl does.
const CurlLibrary* Curl(std::string* problem = nullptr);
