#pragma once
// Which addresses the game may talk to: https anywhere, plain http only to this machine.

#include <string>
#include <string_view>

namespace engine {

// The lower-case host of an http(s) URL, without brackets, user info or port; "" for anything
// that is not an http(s) URL with a host.
std::string UrlHost(std::string_view url);
// 127.0.0.0/8 in dotted decimal, ::1 or localhost.
bool IsLoopbackHost(std::string_view host);
// An http(s) URL whose host is this machine.
bool IsLoopbackUrl(std::string_view url);
// https with a host, or http to this machine.
bool IsSecureOrLoopbackUrl(std::string_view url);

}  // namespace engine
