#include "engine/device/Device.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

#include "tests/support/TempDir.h"

using namespace engine;

namespace {

bool IsLowerHex32(const std::string& s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Leaves the device as the next test expects it: no overrides, the real launcher slot empty
// again, no data folder, nothing cached.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Device::ClearOverrides();
        Device::SetDataFolder(data_.Path());
        // No test may open a browser.
        Device::SetUrlLauncher([this](const std::vector<std::string>& argv) {
            launched_.push_back(argv);
            return launcherResult_;
        });
    }
    void TearDown() override {
        Device::ClearOverrides();
        Device::SetDataFolder({});
        Device::SetUrlLauncher({});
    }
    void UseMachineId(const std::string& contents, uint32_t user = 1000) {
        testsupport::WriteFileBytes(machineIdFile(), contents);
        DeviceOverrides o;
        o.machineIdFiles = std::vector<std::filesystem::path>{data_.Path() / "missing", machineIdFile()};
        o.userId = user;
        Device::SetOverrides(o);
    }
    void UseNoMachineId() {
        DeviceOverrides o;
        o.machineIdFiles = std::vector<std::filesystem::path>{};
        Device::SetOverrides(o);
    }
    std::filesystem::path machineIdFile() const { return machineIdDir_.Path() / "machine-id"; }

    testsupport::TempDir data_;
    testsupport::TempDir machineIdDir_;
    std::vector<std::vector<std::string>> launched_;
    bool launcherResult_ = true;
};

// --- Locale ---------------------------------------------------------------------------------

struct LocaleCase {
    const char* locale;
    const char* code;
    const char* region;
    SystemLanguage language;
};

class LocaleParseTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleParseTest, SplitsLanguageRegionAndLanguageName) {
    const auto& c = GetParam();
    const LocaleInfo info = Device::ParseLocale(c.locale);
    EXPECT_EQ(info.languageCode, c.code);
    EXPECT_EQ(info.region, c.region);
    EXPECT_EQ(info.language, c.language) << SystemLanguageName(info.language);
}

INSTANTIATE_TEST_SUITE_P(Table, LocaleParseTest,
                         ::testing::Values(LocaleCase{"ja_JP.UTF-8", "ja", "JP", SystemLanguage::Japanese},
                                           LocaleCase{"en_US", "en", "US", SystemLanguage::English},
                                           LocaleCase{"C", "en", "", SystemLanguage::English},
                                           LocaleCase{"POSIX", "en", "", SystemLanguage::English},
                                           LocaleCase{"", "en", "", SystemLanguage::English},
                                           LocaleCase{"C.UTF-8", "en", "", SystemLanguage::English},
                                           LocaleCase{"pt_BR@euro", "pt", "BR", SystemLanguage::Portuguese},
                                           LocaleCase{"de_DE.ISO-8859-15@euro", "de", "DE", SystemLanguage::German},
                                           LocaleCase{"fr-CA", "fr", "CA", SystemLanguage::French},
                                           LocaleCase{"JA_jp", "ja", "JP", SystemLanguage::Japanese},
                                           LocaleCase{" ja_JP.UTF-8\n", "ja", "JP", SystemLanguage::Japanese},
                                           LocaleCase{"zh_CN.GB18030", "zh", "CN", SystemLanguage::ChineseSimplified},
                                           LocaleCase{"zh_SG", "zh", "SG", SystemLanguage::ChineseSimplified},
                                           LocaleCase{"zh_TW.UTF-8", "zh", "TW", SystemLanguage::ChineseTraditional},
                                           LocaleCase{"zh_HK", "zh", "HK", SystemLanguage::ChineseTraditional},
                                           LocaleCase{"zh", "zh", "", SystemLanguage::Chinese},
                                           LocaleCase{"es_419", "es", "", SystemLanguage::Spanish},
                                           LocaleCase{"nb_NO", "nb", "NO", SystemLanguage::Norwegian},
                                           LocaleCase{"sr_RS@latin", "sr", "RS", SystemLanguage::SerboCroatian},
                                           LocaleCase{"ast_ES", "ast", "ES", SystemLanguage::Unknown},
                                           LocaleCase{"xx_YY", "xx", "YY", SystemLanguage::Unknown},
                                           LocaleCase{"english", "", "", SystemLanguage::Unknown},
                                           LocaleCase{"j4_JP", "", "", SystemLanguage::Unknown},
                                           LocaleCase{"_JP", "", "", SystemLanguage::Unknown}));

TEST(SystemLanguageTest, NamesAreDistinctAndRoundTrip) {
    std::set<std::string_view> names;
    for (int i = 0; i < kSystemLanguageCount; ++i) {
        const auto language = static_cast<SystemLanguage>(i);
        const std::string_view name = SystemLanguageName(language);
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(SystemLanguageFromName(name), language);
    }
    EXPECT_EQ(SystemLanguageName(SystemLanguage::Japanese), "Japanese");
    EXPECT_EQ(kSystemLanguageCount, 43);
    EXPECT_FALSE(SystemLanguageFromName("Klingon").has_value());
}

class DeviceLocaleEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
        Device::ClearOverrides();
    }
    void TearDown() override {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i])
                setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
        Device::ClearOverrides();
    }
    static void Set(const char* all, const char* messages, const char* lang) {
        const char* values[] = {all, messages, lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                setenv(kNames[i], values[i], 1);
            else
                unsetenv(kNames[i]);
        }
    }
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(DeviceLocaleEnvTest, FirstNonEmptyOfLcAllLcMessagesLangWins) {
    Set("ja_JP.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8");
    EXPECT_EQ(Device::LanguageCode(), "ja");
    Set("", "fr_FR.UTF-8", "de_DE.UTF-8");
    EXPECT_EQ(Device::LanguageCode(), "fr");
    Set(nullptr, "", "de_DE.UTF-8");
    EXPECT_EQ(Device::Language(), SystemLanguage::German);
    EXPECT_EQ(Device::Region(), "DE");
    Set(nullptr, nullptr, nullptr);
    EXPECT_EQ(Device::Language(), SystemLanguage::English);
    EXPECT_EQ(Device::Region(), "");
}

TEST_F(DeviceLocaleEnvTest, OverridesReplaceTheEnvironment) {
    Set("de_DE.UTF-8", nullptr, nullptr);
    DeviceOverrides o;
    o.locale = "ja_JP.UTF-8";
    Device::SetOverrides(o);
    EXPECT_EQ(Device::Language(), SystemLanguage::Japanese);
    EXPECT_EQ(Device::Region(), "JP");
    o.region = "CN";
    Device::SetOverrides(o);
    EXPECT_EQ(Device::Region(), "CN");
    EXPECT_EQ(Device::Language(), SystemLanguage::Japanese);  // only the region changed
}

// --- Opening links --------------------------------------------------------------------------

struct UrlCase {
    std::string url;
    bool accepted;
};

class DeviceUrlTest : public DeviceTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(DeviceUrlTest, OnlyWebAndMailLinksReachTheLauncher) {
    const auto& c = GetParam();
    LogCapture log;
    EXPECT_EQ(Device::IsOpenableUrl(c.url), c.accepted);
    EXPECT_EQ(Device::OpenUrl(c.url), c.accepted);
    if (c.accepted) {
        ASSERT_EQ(launched_.size(), 1u);
        EXPECT_EQ(launched_[0], (std::vector<std::string>{"xdg-open", c.url}));
    } else {
        EXPECT_TRUE(launched_.empty());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeviceUrlTest,
    ::testing::Values(UrlCase{"http://example.com", true}, UrlCase{"https://example.com/path?q=1#top", true},
                      UrlCase{"HTTPS://EXAMPLE.COM", true}, UrlCase{"mailto:support@example.com?subject=Hi%20there", true},
                      UrlCase{"https://example.com/" + std::string(Device::kMaxUrlLength - 20, 'a'), true},
                      UrlCase{"https://example.com/" + std::string(Device::kMaxUrlLength - 19, 'a'), false},
                      UrlCase{"", false}, UrlCase{"file:///etc/passwd", false},
                      UrlCase{"javascript:alert(1)", false}, UrlCase{"ftp://example.com", false},
                      UrlCase{"http://x y", false}, UrlCase{" http://example.com", false},
                      UrlCase{"http://example.com\n", false}, UrlCase{"http://exa\tmple.com", false},
                      UrlCase{std::string("http://example.com\0x", 20), false},
                      UrlCase{"http://example.com\x7f", false}, UrlCase{"http://\xe4\xbe\x8b.jp", false},
                      UrlCase{"http://", false}, UrlCase{"https:///etc/passwd", false}, UrlCase{"mailto:", false},
                      UrlCase{"--help", false}, UrlCase{"example.com", false}, UrlCase{"httpx://example.com", false}));

TEST_F(DeviceTest, OpenUrlReportsALauncherFailure) {
    launcherResult_ = false;
    EXPECT_FALSE(Device::OpenUrl("https://example.com"));
    EXPECT_EQ(launched_.size(), 1u);
}

TEST_F(DeviceTest, OpenUrlNeverLogsTheLinkItself) {
    LogCapture log;
    Device::OpenUrl("https://example.com/reset?token=S3CRET");
    Device::OpenUrl("file:///home/S3CRET");
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("S3CRET"), std::string::npos) << line.text;
    EXPECT_TRUE(log.Contains("https"));
}

// --- Device id ------------------------------------------------------------------------------

TEST_F(DeviceTest, DeviceIdIsAStableSaltedHashOfTheMachineAndUser) {
    const std::string machineId = "0123456789abcdef0123456789abcdef";
    UseMachineId(machineId + "\n", 1000);
    const std::string id = Device::DeviceId();
    EXPECT_TRUE(IsLowerHex32(id)) << id;
    EXPECT_EQ(id, Device::HashDeviceId(machineId, 1000));
    Device::ResetCache();
    EXPECT_EQ(Device::DeviceId(), id);
    // Nothing of the machine id shows through, not even a part of it.
    EXPECT_NE(id, machineId);
    EXPECT_EQ(id.find(machineId.substr(0, 8)), std::string::npos);
    EXPECT_EQ(id.find(machineId.substr(24, 8)), std::string::npos);
    // No file is needed when the machine has an id.
    EXPECT_FALSE(std::filesystem::exists(data_.Path() / "device_id"));

    UseMachineId(machineId, 1001);
    EXPECT_NE(Device::DeviceId(), id) << "another user on the same machine must get another id";
    UseMachineId("0123456789ABCDEF0123456789ABCDEF", 1000);
    EXPECT_EQ(Device::DeviceId(), id) << "case of the machine id must not matter";
    UseMachineId("fedcba9876543210fedcba9876543210", 1000);
    EXPECT_NE(Device::DeviceId(), id);
}

TEST_F(DeviceTest, DeviceIdOnThisMachineIsNeverEmptyAndHidesTheMachineId) {
    const std::string id = Device::DeviceId();
    EXPECT_TRUE(IsLowerHex32(id)) << id;
    Device::ResetCache();
    EXPECT_EQ(Device::DeviceId(), id);
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string raw = testsupport::ReadFileBytes(file);
        while (!raw.empty() && (raw.back() == '\n' || raw.back() == ' ')) raw.pop_back();
        if (raw.size() >= 8) {
            EXPECT_EQ(id.find(raw.substr(0, 8)), std::string::npos);
        }
    }
}

TEST_F(DeviceTest, WithoutAMachineIdARandomIdIsStoredOnce) {
    UseNoMachineId();
    const std::string id = Device::DeviceId();
    EXPECT_TRUE(IsLowerHex32(id)) << id;
    const auto file = data_.Path() / "device_id";
    ASSERT_TRUE(std::filesystem::exists(file));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    Device::ResetCache();
    EXPECT_EQ(Device::DeviceId(), id);

    testsupport::TempDir other;
    Device::SetDataFolder(other.Path());
    EXPECT_NE(Device::DeviceId(), id) << "a fresh install makes a fresh id";
}

TEST_F(DeviceTest, UnusableMachineIdFallsBackToTheStoredId) {
    for (const std::string bad : {"", "uninitialized\n", "0123456789abcdef", "0123456789abcdef0123456789abcdeg"}) {
        UseMachineId(bad);
        const std::string id = Device::DeviceId();
        EXPECT_TRUE(IsLowerHex32(id)) << bad;
        EXPECT_EQ(testsupport::ReadFileBytes(data_.Path() / "device_id"), id + "\n") << bad;
    }
}

TEST_F(DeviceTest, DamagedStoredIdIsReplacedWithAWarning) {
    UseNoMachineId();
    testsupport::WriteFileBytes(data_.Path() / "device_id", "not an id\n");
    LogCapture log;
    const std::string id = Device::DeviceId();
    EXPECT_TRUE(IsLowerHex32(id));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "damaged"));
    EXPECT_EQ(testsupport::ReadFileBytes(data_.Path() / "device_id"), id + "\n");
}

TEST_F(DeviceTest, IdsSurviveAMissingOrUnwritableDataFolder) {
    UseNoMachineId();
    LogCapture log;
    Device::SetDataFolder({});
    std::string id = Device::DeviceId();
    EXPECT_TRUE(IsLowerHex32(id));
    EXPECT_EQ(Device::DeviceId(), id) << "kept for the rest of the run";
    EXPECT_FALSE(Device::AdvertisingId().empty());

    // A data folder that is a file cannot hold anything.
    testsupport::WriteFileBytes(data_.Path() / "blocked", "x");
    Device::SetDataFolder(data_.Path() / "blocked");
    EXPECT_TRUE(IsLowerHex32(Device::DeviceId()));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "could not store"));
}

TEST_F(DeviceTest, MissingDataFolderIsCreatedPrivate) {
    UseNoMachineId();
    const auto folder = data_.Path() / "nested" / "zepporine";
    Device::SetDataFolder(folder);
    const std::string id = Device::DeviceId();
    EXPECT_EQ(testsupport::ReadFileBytes(folder / "device_id"), id + "\n");
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// --- Advertising id -------------------------------------------------------------------------

TEST_F(DeviceTest, AdvertisingIdIsAStoredUuidThatCanBeReset) {
    const std::string ad = Device::AdvertisingId();
    ASSERT_EQ(ad.size(), 36u);
    EXPECT_EQ(ad[14], '4') << "version 4 UUID: " << ad;
    EXPECT_NE(std::string("89ab").find(ad[19]), std::string::npos) << ad;
    EXPECT_NE(ad, Device::DeviceId());
    Device::ResetCache();
    EXPECT_EQ(Device::AdvertisingId(), ad);

    const std::string fresh = Device::ResetAdvertisingId();
    EXPECT_NE(fresh, ad);
    EXPECT_EQ(Device::AdvertisingId(), fresh);
    Device::ResetCache();
    EXPECT_EQ(Device::AdvertisingId(), fresh) << "the new id must be stored";
    EXPECT_EQ(testsupport::ReadFileBytes(data_.Path() / "advertising_id"), fresh + "\n");
}

TEST_F(DeviceTest, DamagedAdvertisingIdIsReplaced) {
    testsupport::WriteFileBytes(data_.Path() / "advertising_id", "00000000-0000-0000-0000-00000000000G\n");
    const std::string ad = Device::AdvertisingId();
    EXPECT_EQ(ad.size(), 36u);
    EXPECT_NE(ad, "00000000-0000-0000-0000-00000000000G");
}

// --- Other queries --------------------------------------------------------------------------

TEST_F(DeviceTest, EveryAnswerCanBeOverridden) {
    DeviceOverrides o;
    o.deviceId = "fixed-device";
    o.model = "Test Phone";
    o.operatingSystem = "TestOS 1";
    o.advertisingId = "fixed-ad";
    o.reachability = NetworkReachability::ViaCarrier;
    o.localIPv4 = std::vector<std::string>{"10.1.2.3"};
    Device::SetOverrides(o);
    EXPECT_EQ(Device::DeviceId(), "fixed-device");
    EXPECT_EQ(Device::Model(), "Test Phone");
    EXPECT_EQ(Device::OperatingSystem(), "TestOS 1");
    EXPECT_EQ(Device::AdvertisingId(), "fixed-ad");
    EXPECT_EQ(Device::Reachability(), NetworkReachability::ViaCarrier);
    EXPECT_TRUE(Device::IsNetworkReachable());
    EXPECT_EQ(Device::LocalIPv4Addresses(), std::vector<std::string>{"10.1.2.3"});
    o.reachability = NetworkReachability::NotReachable;
    Device::SetOverrides(o);
    EXPECT_FALSE(Device::IsNetworkReachable());
    o.reachability = NetworkReachability::ViaLocalArea;
    Device::SetOverrides(o);
    EXPECT_TRUE(Device::IsNetworkReachable());

    o.deviceId = "";
    Device::SetOverrides(o);
    EXPECT_TRUE(IsLowerHex32(Device::DeviceId())) << "an empty override never yields an empty id";
}

TEST_F(DeviceTest, MachineDescriptionIsPrintableText) {
    for (const std::string& text : {Device::Model(), Device::OperatingSystem()}) {
        EXPECT_FALSE(text.empty());
        EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) << text;
    }
    EXPECT_EQ(Device::AppVersion(), "0.1.0");
    EXPECT_EQ(Device::ProductName(), "Zepporine");
}

TEST_F(DeviceTest, LocalAddressesAreDottedIPv4WithLoopbackLast) {
    const auto addresses = Device::LocalIPv4Addresses();
    bool seenLoopback = false;
    for (const auto& a : addresses) {
        in_addr parsed{};
        EXPECT_EQ(inet_pton(AF_INET, a.c_str(), &parsed), 1) << a;
        const bool loopback = a.rfind("127.", 0) == 0;
        EXPECT_FALSE(seenLoopback && !loopback) << "non-loopback " << a << " after a loopback address";
        seenLoopback = seenLoopback || loopback;
    }
    EXPECT_EQ(std::set<std::string>(addresses.begin(), addresses.end()).size(), addresses.size()) << "duplicates";
}

}  // namespace
