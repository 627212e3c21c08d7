/*
 * Answers questions about the Linux machine the game runs on (identifiers, model, system name,
 * locale, network) and opens links through the desktop's opener. One mutex-guarded state holds the
 * data folder, overrides, cached identifiers and link launcher. Queries look at the matching
 * override first and then probe the system. The two identifiers are cached after the first
 * request, and changing the folder or the overrides drops both. Model, locale and network results
 * are probed again on each call.
 */
#include "engine/device/Device.h"

#include "engine/core/Log.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef ZEP_VERSION
// Fallback for builds that do not define the version on the compiler command line.
#define ZEP_VERSION "0.0.0"
#endif

// Handed to the spawned opener so that it sees the same desktop session variables as the game.
extern char** environ;

namespace engine {
namespace {

namespace fs = std::filesystem;

// Changing the salt changes every device id; keep it as it is once ids have been handed out.
constexpr std::string_view kDeviceIdSalt = "zepporine/device-id/1";
// Names of the files inside the data folder; renaming one makes existing installs lose the
// identifier stored under the old name.
constexpr std::string_view kDeviceIdFile = "device_id";
constexpr std::string_view kAdvertisingIdFile = "advertising_id";

// The mutex guards every other field. An empty optional among the identifiers means "not worked
// out yet", not "none available".
struct State {
    std::mutex mutex;
    fs::path dataFolder;
    DeviceOverrides overrides;
    std::optional<std::string> deviceId;
    std::optional<std::string> advertisingId;
    Device::UrlLauncher launcher;
};

// Built on first use. Calling this does not lock; callers take the mutex themselves, and as it is
// not recursive, code holding it must not call a Device method that locks too.
State& S() {
    static State state;
    return state;
}

// Uses a fixed ASCII set, so the result does not change with the process locale. Text made up of
// blanks alone gives an empty string.
std::string Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    std::size_t b = 0, e = text.size();
    while (b < e && isSpace(text[b])) ++b;
    while (e > b && isSpace(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

// ASCII alone is mapped, whatever the locale; under Turkish rules a locale-aware version could
// change the letter i and break code comparisons.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Reads at most limit bytes and cuts longer files without notice, so each caller picks a limit
// above what it expects. Nullopt means the file could not be opened; an empty file gives an empty
// string.
std::optional<std::string> ReadSmallFile(const fs::path& path, std::size_t limit = 4096) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data(limit, '\0');
    in.read(data.data(), static_cast<std::streamsize>(limit));
    // A file shorter than the limit sets the stream's fail bit, yet the bytes read are valid, so
    // gcount decides the length and not the stream state.
    data.resize(static_cast<std::size_t>(in.gcount()));
    return data;
}

std::string ToHex(const unsigned char* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // High half first: the byte 0xAF becomes "af".
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return out;
}

void RandomBytes(unsigned char* out, std::size_t count) {
    // RAND_bytes reports success with exactly 1; other results lead to the fallback below.
    if (RAND_bytes(out, static_cast<int>(count)) == 1) return;
    // The system generator should never fail; if it does, random_device is still unpredictable
    // enough for identifiers that only need to be unique.
    std::random_device rd;
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<unsigned char>(rd() & 0xFF);
}

// Upper-case digits fail, in line with what ToHex writes.
bool IsLowerHex(std::string_view text, std::size_t length) {
    if (text.size() != length) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Checks the 8-4-4-4-12 layout in lower case. The version and variant digits are not checked, so a
// stored id of another UUID version is accepted.
bool IsUuid(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string NewUuid() {
    std::array<unsigned char, 16> b{};
    RandomBytes(b.data(), b.size());
    // The masks keep the random low bits and fix the high ones: 0xAB in byte 6 becomes 0x4B, and
    // 0xFF in byte 8 becomes 0xBF.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    const std::string hex = ToHex(b.data(), b.size());
    // Cuts 32 digits into groups of 8, 4, 4, 4 and 12; with four dashes that makes the 36
    // characters IsUuid expects.
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12);
}

// Creates the folder (0700) when missing. False when it cannot be made.
bool EnsureFolder(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    // Missing parents get the default permissions; the 0700 mode applies to the last folder alone.
    // An error here is not tested, since mkdir then fails as well.
    if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), ec);
    // EEXIST is accepted because another process may create the folder between the check and this
    // call. The last check then turns down a plain file of the same name.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return fs::is_directory(folder, ec);
}

// Writes through a temporary file, flushed and renamed into place, so a crash never leaves a
// half-written identifier behind.
bool WriteFileAtomically(const fs::path& path, std::string_view contents) {
    if (!EnsureFolder(path.parent_path())) return false;
    // The temporary file sits beside the target because rename replaces a file atomically just
    // within one file system.
    const fs::path temp = path.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = true;
    std::size_t written = 0;
    while (ok && written < contents.size()) {
        // One write may take part of the data, so the loop goes on from the count written. An
        // interrupted call is repeated, and a result of 0 counts as failure so that the loop
        // cannot spin.
        const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else written += static_cast<std::size_t>(n);
    }
    // The data has to reach the disk before the rename; otherwise a crash could leave the new name
    // pointing at an empty file.
    if (ok && ::fsync(fd) != 0) ok = false;
    // Closing can report a delayed write error, so it also decides whether the rename happens. It
    // runs even after a failure, to release the descriptor.
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

// Reads an identifier kept in the data folder, or makes and stores a new one. Locked by caller.
std::string StoredIdentifier(const fs::path& folder, std::string_view fileName, bool (*valid)(std::string_view),
                             std::string (*make)(), bool forceNew) {
    // Without a folder each call makes a different identifier; it stays stable within a run
    // because the callers cache the result.
    if (folder.empty()) {
        Log::Warning("Device: no data folder set; the {} lasts only for this run", fileName);
        return make();
    }
    const fs::path path = folder / fileName;
    // With forceNew the old file is not even read, and the write below replaces it.
    if (!forceNew) {
        if (auto text = ReadSmallFile(path, 256)) {
            // Trimming removes the newline that is added when the identifier is stored.
            std::string id = Trim(*text);
            if (valid(id)) return id;
            Log::Warning("Device: the stored {} is damaged; making a new one", fileName);
        }
    }
    std::string id = make();
    // A failed write is just logged: the caller still gets a usable identifier, but the next run
    // will make another.
    if (!WriteFileAtomically(path, id + "\n"))
        Log::Warning("Device: could not store the {} in {}; it lasts only for this run", fileName, folder.string());
    return id;
}

bool ValidStoredDeviceId(std::string_view id) { return IsLowerHex(id, 32); }
// Gives 32 lower-case digits, the same shape as HashDeviceId, so a device id looks alike whichever
// way it was made.
std::string MakeRandomDeviceId() {
    std::array<unsigned char, 16> b{};
    RandomBytes(b.data(), b.size());
    return ToHex(b.data(), b.size());
}

// A machine id is 32 hex digits; anything else ("uninitialized", an empty file) is not one.
std::optional<std::string> ReadMachineId(const std::vector<fs::path>& files) {
    // Files are tried in order and the first valid id wins; an unreadable or malformed one moves
    // on to the next.
    for (const auto& file : files) {
        auto text = ReadSmallFile(file, 128);
        if (!text) continue;
        std::string id = Trim(*text);
        if (id.size() == 32 && std::all_of(id.begin(), id.end(), IsHexDigit)) {
            // Lower case matters because the id is hashed: the same digits in another case would
            // give another device id.
            std::transform(id.begin(), id.end(), id.begin(), Lower);
            return id;
        }
    }
    return std::nullopt;
}

// Printable ASCII only, trimmed and capped: firmware strings are not always clean.
std::string CleanLabel(std::string_view text, std::size_t maxLength = 64) {
    std::string out;
    // Bytes outside the range are dropped, not replaced, so a UTF-8 letter such as "ä" vanishes
    // whole and "Käse" becomes "Kse".
    for (char c : text)
        if (c >= 0x20 && c < 0x7F) out.push_back(c);
    out = Trim(out);
    // The second trim is needed because the cut can fall right after a space.
    if (out.size() > maxLength) out = Trim(out.substr(0, maxLength));
    return out;
}

// Board makers leave these texts in the firmware when no product name was filled in. The
// comparison is exact and case-sensitive, so callers pass an already cleaned label.
bool IsPlaceholderModel(const std::string& model) {
    static constexpr std::array<std::string_view, 6> kPlaceholders = {
        "", "System Product Name", "To be filled by O.E.M.", "Default string", "Not Applicable", "None"};
    return std::find(kPlaceholders.begin(), kPlaceholders.end(), model) != kPlaceholders.end();
}

std::string OsReleasePrettyName() {
    // The second path is reached when the first file cannot be read or has no PRETTY_NAME line.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        auto text = ReadSmallFile(path, 16384);
        if (!text) continue;
        std::istringstream lines(*text);
        std::string line;
        while (std::getline(lines, line)) {
            constexpr std::string_view kKey = "PRETTY_NAME=";
            // Searching backwards from position 0 can match just at the start, so this is a prefix
            // test.
            if (line.rfind(kKey, 0) != 0) continue;
            std::string value = Trim(std::string_view(line).substr(kKey.size()));
            // Quotes are removed as a matching pair; a lone quote stays in the value.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            std::string unescaped;
            for (std::size_t i = 0; i < value.size(); ++i) {
                // A backslash is skipped and the character after it is kept, so \" becomes a plain
                // quote. A backslash at the very end has nothing to escape and stays.
                if (value[i] == '\\' && i + 1 < value.size()) ++i;
                unescaped.push_back(value[i]);
            }
            return CleanLabel(unescaped, 128);
        }
    }
    return {};
}

// Private ranges such as 192.168.x.x count as routable, since a router can lead out from them.
// Address families other than IPv4 and IPv6 are turned down.
bool IsRoutable(const sockaddr* addr) {
    if (addr->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(addr);
        const uint32_t a = ntohl(in->sin_addr.s_addr);
        if (a == 0) return false;
        if ((a >> 24) == 127) return false;          // loopback
        if ((a >> 16) == 0xA9FE) return false;       // 169.254/16: link-local, no router seen
        return true;
    }
    if (addr->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(addr);
        const unsigned char* b = in6->sin6_addr.s6_addr;
        if (IN6_IS_ADDR_UNSPECIFIED(&in6->sin6_addr) || IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr)) return false;
        if (b[0] == 0xFE && (b[1] & 0xC0) == 0x80) return false;  // fe80::/10 link-local
        return true;
    }
    return false;
}

bool IsCarrierInterface(std::string_view name) {
    // These are name prefixes used for mobile and dial-up links. For a name shorter than the
    // prefix, substr returns what there is and the comparison fails.
    for (std::string_view prefix : {"wwan", "wwp", "ppp", "rmnet", "ccmni"})
        if (name.substr(0, prefix.size()) == prefix) return true;
    return false;
}

// Judges by the interfaces alone and sends nothing, so a positive answer means that a usable
// address exists, not that a server can be reached. A failed listing counts as not reachable.
NetworkReachability ProbeReachability() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        Log::Warning("Device: cannot list network interfaces ({})", std::strerror(errno));
        return NetworkReachability::NotReachable;
    }
    bool local = false, carrier = false;
    for (const ifaddrs* it = list; it; it = it->ifa_next) {
        // The list has an entry for each address, and an interface without one appears with a null
        // ifa_addr.
        if (!it->ifa_addr || !it->ifa_name) continue;
        const unsigned flags = it->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        if (!IsRoutable(it->ifa_addr)) continue;
        (IsCarrierInterface(it->ifa_name) ? carrier : local) = true;
    }
    ::freeifaddrs(list);
    // A local connection outranks a carrier one when both are up.
    if (local) return NetworkReachability::ViaLocalArea;
    return carrier ? NetworkReachability::ViaCarrier : NetworkReachability::NotReachable;
}

// Collects the IPv4 addresses of interfaces that are up, loopback ones last. Unlike the
// reachability check it keeps link-local addresses and does not ask for IFF_RUNNING.
std::vector<std::string> ProbeIPv4() {
    std::vector<std::string> outside, loopback;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        Log::Warning("Device: cannot list network interfaces ({})", std::strerror(errno));
        return {};
    }
    for (const ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET || !(it->ifa_flags & IFF_UP)) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
        if (!::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) continue;
        auto& bucket = (it->ifa_flags & IFF_LOOPBACK) ? loopback : outside;
        // The same address may sit on more than one interface; each list keeps it once.
        if (std::find(bucket.begin(), bucket.end(), text) == bucket.end()) bucket.emplace_back(text);
    }
    ::freeifaddrs(list);
    outside.insert(outside.end(), loopback.begin(), loopback.end());
    return outside;
}

// The scheme as it may be logged: a URL can carry tokens, so never the rest of it.
std::string LoggableScheme(std::string_view url) {
    const std::size_t colon = url.find(':');
    // A colon further along belongs to a port or path rather than a scheme, so the length is
    // capped at 16.
    if (colon == std::string_view::npos || colon == 0 || colon > 16) return "none";
    for (char c : url.substr(0, colon))
        if (!(IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')) return "none";
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), Lower);
    return scheme;
}

// The text is lowered but the prefix is not, so prefixes must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Lower(text[i]) != prefix[i]) return false;
    return true;
}

// Why a URL is refused, or nullptr when it may be opened.
const char* UrlProblem(std::string_view url) {
    // Characters are checked before the scheme, so a link with several problems is reported by its
    // character problem. The returned texts are literals and need no freeing.
    if (url.empty()) return "empty";
    if (url.size() > Device::kMaxUrlLength) return "too long";
    for (char c : url) {
        // Where char is signed, a byte above 0x7F is negative and would be reported as a control
        // character without this cast.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return "control character";
        if (b == 0x20) return "space";
        if (b > 0x7F) return "not percent-encoded";
    }
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else if (StartsWithNoCase(url, "mailto:"))
        return url.size() > 7 ? nullptr : "no address";
    else
        return "scheme not allowed";
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return "no host";
    return nullptr;
}

// Starts the program without a shell, so each argument arrives as one piece with no quoting or
// expansion. True means the process was started, not that it did its work.
bool SpawnDetached(const std::vector<std::string>& args) {
    if (args.empty()) return false;
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // The pointers borrow from args, which therefore must stay unchanged until the spawn call
    // returns.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    // Input and normal output go to /dev/null; error output is still shared with the game.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // This call looks the program up in PATH and returns the error number directly, which is why
    // strerror gets rc and not errno.
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::Warning("Device: could not start {} ({})", args[0], std::strerror(rc));
        return false;
    }
    // The opener may live as long as the browser does; reap it off the main thread so it never
    // lingers as a zombie and never blocks a frame.
    try {
        std::thread([pid] {
            int status = 0;
            // A signal can interrupt the wait; without the repeat the child would stay unreaped.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        Log::Warning("Device: could not watch the opener process; it will be reaped at exit");
    }
    return true;
}

std::string Lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

struct LanguageCodeEntry {
    std::string_view code;
    SystemLanguage language;
};

// Codes are lower case, as the lookup lowers its input. Several codes may share a language, such
// as "iw" and "he" for Hebrew. Chinese is absent because LanguageFromCode settles it by region.
constexpr LanguageCodeEntry kLanguageCodes[] = {
    {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},      {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},   {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},      {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},    {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},      {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},      {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic},   {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},     {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},     {"lt", SystemLanguage::Lithuanian},
    {"nb", SystemLanguage::Norwegian},  {"nn", SystemLanguage::Norwegian},   {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese},  {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sh", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},  {"es", SystemLanguage::Spanish},     {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},     {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

// Indexed by the enum's numeric value, so the order must follow SystemLanguage exactly; a new
// language needs its name at the matching place.
constexpr std::string_view kLanguageNames[kSystemLanguageCount] = {
    "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech", "Danish", "Dutch",
    "English", "Estonian", "Faroese", "Finnish", "French", "German", "Greek", "Hebrew", "Hungarian", "Icelandic",
    "Indonesian", "Italian", "Japanese", "Korean", "Latvian", "Lithuanian", "Norwegian", "Polish", "Portuguese",
    "Romanian", "Russian", "SerboCroatian", "Slovak", "Slovenian", "Spanish", "Swedish", "Thai", "Turkish",
    "Ukrainian", "Vietnamese", "ChineseSimplified", "ChineseTraditional", "Unknown",
};

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    const int i = static_cast<int>(language);
    return (i >= 0 && i < kSystemLanguageCount) ? kLanguageNames[i] : std::string_view("Unknown");
}

// The reverse of SystemLanguageName, with an exact match. "Unknown" is itself a listed name and
// gives SystemLanguage::Unknown, while an unlisted name gives nullopt.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
    for (int i = 0; i < kSystemLanguageCount; ++i)
        if (kLanguageNames[i] == name) return static_cast<SystemLanguage>(i);
    return std::nullopt;
}

void Device::SetDataFolder(const fs::path& folder) {
    std::lock_guard lock(S().mutex);
    S().dataFolder = folder;
    // The cached identifiers may come from the old folder, so the next request has to look again.
    S().deviceId.reset();
    S().advertisingId.reset();
}

fs::path Device::DataFolder() {
    std::lock_guard lock(S().mutex);
    return S().dataFolder;
}

std::string Device::HashDeviceId(std::string_view machineId, uint32_t userId) {
    // The newlines keep the parts apart, so machine id and user number cannot run together into
    // the same input. Two users on one machine get different ids.
    const std::string input = fmt::format("{}\n{}\n{}", kDeviceIdSalt, machineId, userId);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha256(), nullptr) != 1 || length < 16) {
        Log::Error("Device: SHA-256 is unavailable; using a random device id");
        return MakeRandomDeviceId();
    }
    // SHA-256 yields 32 bytes; the first 16 make the 32 hex digits of a device id.
    return ToHex(digest, 16);
}

// The order is override, cache, hashed machine id, then the stored or newly made id. The lock is
// held through the file work so that two threads cannot each create an id.
std::string Device::DeviceId() {
    std::lock_guard lock(S().mutex);
    auto& s = S();
    // An override that is present but empty is passed over, unlike the other overrides, which are
    // returned as they are.
    if (s.overrides.deviceId && !s.overrides.deviceId->empty()) return *s.overrides.deviceId;
    if (s.deviceId) return *s.deviceId;
    static const std::vector<fs::path> kMachineIdFiles = {"/etc/machine-id", "/var/lib/dbus/machine-id"};
    const auto machineId = ReadMachineId(s.overrides.machineIdFiles ? *s.overrides.machineIdFiles : kMachineIdFiles);
    if (machineId) {
        s.deviceId = HashDeviceId(*machineId, s.overrides.userId ? *s.overrides.userId : static_cast<uint32_t>(::getuid()));
    } else {
        s.deviceId = StoredIdentifier(s.dataFolder, kDeviceIdFile, ValidStoredDeviceId, MakeRandomDeviceId, false);
    }
    return *s.deviceId;
}

std::string Device::Model() {
    {
        // The inner block releases the lock before the slower system queries begin.
        std::lock_guard lock(S().mutex);
        if (S().overrides.model) return *S().overrides.model;
    }
    if (auto text = ReadSmallFile("/sys/class/dmi/id/product_name", 256)) {
        std::string model = CleanLabel(*text);
        if (!IsPlaceholderModel(model)) return model;
    }
    // Reached when the firmware file is unreadable or holds a placeholder; the machine field then
    // names the processor type, as in "Linux PC (x86_64)".
    utsname u{};
    if (::uname(&u) == 0 && u.machine[0]) return fmt::format("Linux PC ({})", CleanLabel(u.machine));
    return "Linux PC";
}

std::string Device::OperatingSystem() {
    {
        std::lock_guard lock(S().mutex);
        if (S().overrides.operatingSystem) return *S().overrides.operatingSystem;
    }
    utsname u{};
    std::string kernel = "Linux";
    if (::uname(&u) == 0) kernel = CleanLabel(fmt::format("{} {}", u.sysname, u.release), 128);
    const std::string distribution = OsReleasePrettyName();
    // Joins both parts as "distribution; kernel", or gives the kernel alone when no distribution
    // name was found.
    return distribution.empty() ? kernel : fmt::format("{}; {}", distribution, kernel);
}

std::string Device::LocaleName() {
    {
        std::lock_guard lock(S().mutex);
        if (S().overrides.locale) return *S().overrides.locale;
    }
    // Follows the POSIX precedence for message language. A variable that is set but empty is
    // skipped, as if it were unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

LocaleInfo Device::Locale() { return ParseLocale(LocaleName()); }

std::string Device::Region() {
    {
        std::lock_guard lock(S().mutex);
        if (S().overrides.region) return *S().overrides.region;
    }
    // The lock is released by now, which matters because LocaleName takes it again.
    return Locale().region;
}

SystemLanguage Device::LanguageFromCode(std::string_view code, std::string_view region) {
    const std::string lc = Lowered(code);
    // Chinese needs the region to tell the scripts apart: "zh" with "TW" gives ChineseTraditional,
    // and with a region not listed here plain Chinese.
    if (lc == "zh") {
        const std::string r = Lowered(region);
        if (r == "cn" || r == "sg") return SystemLanguage::ChineseSimplified;
        if (r == "tw" || r == "hk" || r == "mo") return SystemLanguage::ChineseTraditional;
        return SystemLanguage::Chinese;
    }
    for (const auto& entry : kLanguageCodes)
        if (entry.code == lc) return entry.language;
    return SystemLanguage::Unknown;
}

LocaleInfo Device::ParseLocale(std::string_view locale) {
    // The string_views below point into this string, so it has to live until the end of the
    // function.
    const std::string text = Trim(locale);
    std::string_view rest = text;
    // "pt_BR.UTF-8@euro" loses "@euro", then ".UTF-8", and leaves "pt_BR", which splits into
    // language "pt" and region "BR".
    if (const auto at = rest.find('@'); at != std::string_view::npos) rest = rest.substr(0, at);
    if (const auto dot = rest.find('.'); dot != std::string_view::npos) rest = rest.substr(0, dot);
    // The C locale, plain or with a codeset ("C.UTF-8"), is the untranslated one: English.
    if (rest.empty() || rest == "C" || rest == "POSIX") return LocaleInfo{"en", "", SystemLanguage::English};

    std::string_view language = rest, territory;
    if (const auto sep = rest.find_first_of("_-"); sep != std::string_view::npos) {
        language = rest.substr(0, sep);
        territory = rest.substr(sep + 1);
    }
    LocaleInfo info;
    const bool languageOk = (language.size() == 2 || language.size() == 3) &&
                            std::all_of(language.begin(), language.end(), IsAsciiLetter);
    if (!languageOk) {
        info.languageCode.clear();
        info.language = SystemLanguage::Unknown;
        return info;
    }
    info.languageCode = Lowered(language);
    // A territory that is not two letters leaves the region empty but keeps the language.
    if (territory.size() == 2 && std::all_of(territory.begin(), territory.end(), IsAsciiLetter)) {
        info.region = std::string(territory);
        std::transform(info.region.begin(), info.region.end(), info.region.begin(), Upper);
    }
    info.language = LanguageFromCode(info.languageCode, info.region);
    return info;
}

std::string Device::AdvertisingId() {
    std::lock_guard lock(S().mutex);
    auto& s = S();
    if (s.overrides.advertisingId) return *s.overrides.advertisingId;
    // The file is read or made at the first request; later calls return the cached id without
    // touching the disk.
    if (!s.advertisingId) s.advertisingId = StoredIdentifier(s.dataFolder, kAdvertisingIdFile, IsUuid, NewUuid, false);
    return *s.advertisingId;
}

std::string Device::ResetAdvertisingId() {
    std::lock_guard lock(S().mutex);
    auto& s = S();
    // Passing true replaces both the file and the cache. An override still decides what is
    // returned, and the new id shows once it is lifted.
    s.advertisingId = StoredIdentifier(s.dataFolder, kAdvertisingIdFile, IsUuid, NewUuid, true);
    if (s.overrides.advertisingId) return *s.overrides.advertisingId;
    return *s.advertisingId;
}

std::string Device::AppVersion() { return ZEP_VERSION; }

NetworkReachability Device::Reachability() {
    {
        std::lock_guard lock(S().mutex);
        if (S().overrides.reachability) return *S().overrides.reachability;
    }
    return ProbeReachability();
}

std::vector<std::string> Device::LocalIPv4Addresses() {
    {
        std::lock_guard lock(S().mutex);
        if (S().overrides.localIPv4) return *S().overrides.localIPv4;
    }
    return ProbeIPv4();
}

bool Device::IsOpenableUrl(std::string_view url) { return UrlProblem(url) == nullptr; }

bool Device::OpenUrl(std::string_view url) {
    if (const char* problem = UrlProblem(url)) {
        // The log gets the reason, scheme and length, but not the link itself.
        Log::Warning("Device: refused to open a link ({}; scheme {}, {} bytes)", problem, LoggableScheme(url), url.size());
        return false;
    }
    UrlLauncher launcher;
    {
        std::lock_guard lock(S().mutex);
        // The launcher is copied and called after the lock is released, so it may call Device
        // methods without a deadlock.
        launcher = S().launcher;
    }
    const std::vector<std::string> argv = {"xdg-open", std::string(url)};
    Log::Info("Device: opening a {} link", LoggableScheme(url));
    return launcher ? launcher(argv) : SpawnDetached(argv);
}

Device::UrlLauncher Device::SetUrlLauncher(UrlLauncher launcher) {
    std::lock_guard lock(S().mutex);
    // Returns the previous launcher so that a caller can put it back; an empty one restores the
    // xdg-open route.
    return std::exchange(S().launcher, std::move(launcher));
}

void Device::SetOverrides(DeviceOverrides overrides) {
    std::lock_guard lock(S().mutex);
    S().overrides = std::move(overrides);
    // Overrides can name other machine id files or another user id, so a device id cached earlier
    // may no longer fit.
    S().deviceId.reset();
    S().advertisingId.reset();
}

DeviceOverrides Device::Overrides() {
    std::lock_guard lock(S().mutex);
    return S().overrides;
}

// Drops just the copies in memory; overrides, the launcher and the stored files stay, so a stored
// identifier is read back at the next request.
void Device::ResetCache() {
    std::lock_guard lock(S().mutex);
    S().deviceId.reset();
    S().advertisingId.reset();
}

}  // namespace engine
