/*
 * Cuts the host out of an http or https URL by plain text steps and judges from that host whether
 * the URL points at this machine. The host comes back in lower case, which the loopback test
 * relies on, as it compares names exactly. An empty host means the URL was refused, so the two URL
 * tests built on it are false for any other scheme.
 */
#include "engine/net/UrlRules.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// 5 for "http:", 6 for "https:" (both followed by "//"); 0 for anything else.
std::size_t SchemeLength(std::string_view url) {
    const std::string head = Lower(url.substr(0, 8));
    if (head.rfind("https://", 0) == 0) return 8;
    if (head.rfind("http://", 0) == 0) return 7;
    return 0;
}

}  // namespace

std::string UrlHost(std::string_view url) {
    const std::size_t scheme = SchemeLength(url);
    if (scheme == 0) return {};
    std::string_view rest = url.substr(scheme);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // The path is already cut off, so an @ in it cannot count. The last @ ends the user info:
    // "me:pw@Host:80" leaves "Host:80", which then becomes "host".
    if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') {
        const auto close = rest.find(']');
        return close == std::string_view::npos ? std::string() : Lower(rest.substr(1, close - 1));
    }
    return Lower(rest.substr(0, rest.find(':')));
}

bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "::1") return true;
    if (host.substr(0, 4) != "127.") return false;
    int parts = 0;
    std::size_t from = 0;
    while (true) {
        const std::size_t dot = std::min(host.find('.', from), host.size());
        const std::string_view part = host.substr(from, dot - from);
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        int value = 0;
        for (char c : part) value = value * 10 + (c - '0');
        if (value > 255) return false;
        ++parts;
        if (dot == host.size()) break;
        from = dot + 1;
    }
    // Exactly four numbers are needed, so 127.1 has two parts and fails.
    return parts == 4;
}

bool IsLoopbackUrl(std::string_view url) { return IsLoopbackHost(UrlHost(url)); }

bool IsSecureOrLoopbackUrl(std::string_view url) {
    const std::string host = UrlHost(url);
    if (host.empty()) return false;
    return SchemeLength(url) == 8 || IsLoopbackHost(host);
}

}  // namespace engine
