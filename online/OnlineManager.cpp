/*
 * Keeps a saved snapshot of the player's progress and exchanges it with the game server and a
 * cloud backup. The update methods copy GameData into mData->ProfileGame, and the profile, score
 * and backup posts serialise that snapshot rather than GameData itself. A downloaded backup waits
 * in cloud_ until it is written over GameData, replaced by a newer download or dropped by an
 * upload. The saved ProfileHash comes from the last successful backup write, and a download whose
 * hash differs from it is announced as a conflict. Requests start only once SetData has filled
 * mData, and their reply handlers rely on that.
 */
#include "online/OnlineManager.h"

#include "framework/save/SaveGameManager.h"
#include "meta/home/MainMenu.h"
#include "online/AuthenManager.h"
#include "online/UWRManager.h"
#include "state/GameData.h"
#include "state/GameDataConstants.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace game {

std::optional<std::string> OnlineManager::GetData() { return RecordJson(mData); }

void OnlineManager::RegisterSaveData() { SaveGameManager::I().RegisterMandatoryData(kSaveKey, this); }

// An empty string gives a default record, so a first start and a loaded save take the same path.
// mData has to be assigned before the updates, because each of them returns at once while it is
// empty. A cloud snapshot held from before belongs to the previous record and is dropped.
void OnlineManager::SetData(const std::string& data) {
    OnlineDataSave record;
    if (!data.empty()) engine::FromJson(data, record);
    mData = std::move(record);
    cloud_.reset();
    UpdateCountry();
    UpdateProfile();
    dataChanged_ = true;
}

// The dirty flag goes up before the save call, so the save finds this record marked as changed.
void OnlineManager::SaveNow() {
    dataChanged_ = true;
    SaveGameManager::I().Save(true, false, false);
}

// --- the device snapshot --------------------------------------------------------------------

void OnlineManager::UpdateProfile() {
    // Each step checks for itself that the record and the loaded GameData exist. Before GameData
    // has loaded, the snapshot keeps its saved values instead of being overwritten with empty
    // ones.
    UpdateNameAvatar();
    UpdateGameplayValue();
    UpdateResourceValue();
    UpdateAttributeValue();
}

void OnlineManager::UpdateNameAvatar() {
    GameData* data = GameData::I();
    if (!mData || !data || !data->IsLoaded()) return;
    mData->ProfileGame.username = data->UserName();
    const AvatarConfigItem* avatar = data->CurrentAvatar();
    // When the current avatar has no config entry, the stored ID is used, with a negative one
    // raised to 0: -1 is sent as 0.
    mData->ProfileGame.avatarId = avatar ? avatar->ID : std::max(0, data->Data.CurrentAvatarID);
    dataChanged_ = true;
}

void OnlineManager::UpdateGameplayValue() {
    GameData* data = GameData::I();
    if (!mData || !data || !data->IsLoaded()) return;
    auto& snap = mData->ProfileGame;
    const auto& levels = data->Data.Levels;
    // The clamp keeps the loop below inside the level list, whatever highest level GameData
    // reports.
    const int levelMax = std::clamp(data->MaxLevelPlayed(), 0, static_cast<int>(levels.size()));
    snap.levelMax = levelMax;
    // The two lists only grow. Entries past levelMax survive from an earlier, higher state, so
    // readers must stop at levelMax and not at the size of the list.
    if (static_cast<int>(snap.levels.size()) < levelMax) snap.levels.resize(levelMax, 0);
    if (static_cast<int>(snap.bestScores.size()) < levelMax) snap.bestScores.resize(levelMax, 0);
    // The totals are rebuilt from zero on every call, so repeated updates do not add up. Three
    // played levels with 3, 2 and 1 stars give totalStar 6.
    snap.totalStar = 0;
    snap.totalBestScore = 0;
    for (int i = 0; i < levelMax; ++i) {
        snap.levels[i] = levels[i].Stars;
        snap.bestScores[i] = levels[i].Score;
        snap.totalStar += levels[i].Stars;
        snap.totalBestScore += levels[i].Score;
    }
    dataChanged_ = true;
}

namespace {
// This order fixes the layout of resInt: the coin at index 0, then these boosters at 1 to 4. Cloud
// backups carry the same layout, so a change here changes the meaning of backups already stored.
constexpr std::array<BoosterType, 4> kBoosterOrder = {BoosterType::Bomb, BoosterType::Rainbow, BoosterType::Thunder,
                                                      BoosterType::Laser};
}

void OnlineManager::UpdateResourceValue() {
    GameData* data = GameData::I();
    if (!mData || !data || !data->IsLoaded()) return;
    auto& res = mData->ProfileGame.resInt;
    // Assigning one element discards the old list and leaves the coin at index 0; the loop then
    // appends the boosters. 500 coins with 2 bombs and 1 thunder become {500, 2, 0, 1, 0}. A
    // booster without a save record still adds its 0, since skipping it would shift those after
    // it.
    res.assign(1, data->Coin());
    for (BoosterType type : kBoosterOrder) {
        const BoosterDataSave* booster = data->GetBoosterDataSave(type);
        res.push_back(booster ? booster->Amount : 0);
    }
    dataChanged_ = true;
}

void OnlineManager::UpdateAttributeValue() {
    GameData* data = GameData::I();
    if (!mData || !data || !data->IsLoaded()) return;
    const auto& d = data->Data;
    // Index 0 is the level chest and index 1 the star chest, the order in which
    // OverrideCloudToGameData reads them back. A missing chest counts as 0, so the list has two
    // entries every time.
    mData->ProfileGame.attInt = {d.LevelChest ? d.LevelChest->Current : 0, d.StarChest ? d.StarChest->Current : 0};
    dataChanged_ = true;
}

std::string OnlineManager::GetBubbleURL(std::string_view pathTemplate, std::initializer_list<std::string_view> args) {
    return Vorn_Server::FormatUrl(engine::Settings::I().GetString(kGameUrlSetting), pathTemplate, args);
}

void OnlineManager::StopConnectServer() {
    if (UWRManager::IsInstanceValid()) UWRManager::I()->StopAllUWR();
}

// The callback runs only after a successful reply with a usable id; a transport failure, an
// unreadable reply or a refused id ends without it.
void OnlineManager::GetProfile(std::function<void()> callback) {
    if (!mData) return;
    UWRManager::I()->GetJsonData(
        GetBubbleURL(GET_PROFILE_API),
        [this, callback = std::move(callback)](const std::string& text) {
            Vorn_Server::ProfileData reply;
            if (!Vorn_Server::ReadReply(text, reply, GET_PROFILE_API)) return;
            if (!reply.IsSuccess()) {
                reply.ShowErrorMessage(GET_PROFILE_API);
                return;
            }
            const std::string& id = reply.userData.userid;
            // Accepts 1 to 128 characters of printable ASCII without spaces; the comparison also
            // rejects bytes above 0x7e, whether char is signed or not.
            const bool usable = !id.empty() && id.size() <= 128 &&
                                std::all_of(id.begin(), id.end(), [](char c) { return c > 0x20 && c < 0x7f; });
            if (!usable) {
                engine::Log::Warning("online: the profile reply holds no usable user id");
                return;
            }
            mData->ProfileGame.userid = id;
            // The saved hash was tied to the previous state of the record, so it is cleared along
            // with the new id. Both changes are saved before the callback runs, which can
            // therefore count on the stored id.
            mData->ProfileHash.clear();
            dataChanged_ = true;
            SaveGameManager::I().Save(true, false, false);
            if (callback) callback();
        },
        {}, true, RetryCount, TimeoutSeconds);
}

void OnlineManager::PostProfile(std::function<void()> callback) {
    if (!mData) return;
    ClearOnlineDataCache();
    SendPlayerPost(POST_PROFILE_API, engine::ToJson(mData->ProfileGame.ToProfileBody()), std::move(callback));
}

// An address that is set but that UWRManager does not allow counts as not configured, the same as
// an empty one.
bool OnlineManager::IsServerConfigured() {
    const std::string base = engine::Settings::I().GetString(kGameUrlSetting);
    return !base.empty() && UWRManager::IsAllowedUrl(base);
}

void OnlineManager::PostScore(int amountStar, std::function<void()> callback) {
    if (!mData) return;
    if (!IsServerConfigured()) {
        engine::Log::Info("online: no game server is set; the score stays on this device");
        return;
    }
    ClearOnlineDataCache();
    // The snapshot is refreshed before the body is built, because the body takes its totals from
    // there and not from GameData. Name and avatar are left alone, as the score body does not
    // carry them.
    UpdateGameplayValue();
    UpdateResourceValue();
    UpdateAttributeValue();
    const auto& snap = mData->ProfileGame;
    // Stars for one level are limited to 0 to 3, so an argument of 5 is sent as 3.
    const Vorn_Server::ScoreBodyData body{snap.totalStar, snap.levelMax, std::clamp(amountStar, 0, 3)};
    SendPlayerPost(POST_SCORE_API, engine::ToJson(body), std::move(callback));
}

// Shared by the profile and score posts. The callback means that the caller may go on, not that
// the data was stored: it also runs when the server answers that it is not ready. Other error
// replies and transport failures do not run it.
void OnlineManager::SendPlayerPost(const char* path, const std::string& body, std::function<void()> callback) {
    UWRManager::I()->PostJsonData(
        GetBubbleURL(path), body,
        [this, path, callback = std::move(callback)](const std::string& text) {
            Vorn_Server::ServerResponseData reply;
            if (!Vorn_Server::ReadReply(text, reply, path)) return;
            if (reply.IsSuccess() || reply.IsServerNotReady()) {
                if (callback) callback();
                return;
            }
            reply.ShowErrorMessage(path);
            // A hash mismatch is handled after its message is shown, and starts a download of the
            // cloud's snapshot.
            if (reply.IsHashNotMatch()) OnDataHashNotMatch();
        },
        {}, true, RetryCount, TimeoutSeconds);
}

void OnlineManager::OnDataHashNotMatch() {
    // Another device moved the cloud on. It is downloaded now (home, if it shows, offers the
    // choice), and the home screen's check downloads it again when home next opens, so the choice
    // is not lost while a level is on screen. A snapshot held from before is never the one offered.
    MainMenu::IsConflictDataServer = true;
    cloud_.reset();
    GetProfileBackup();
}

// --- the country look-up --------------------------------------------------------------------

void OnlineManager::UpdateCountry() {
    if (!mData) return;
    const std::string url = engine::Settings::I().GetString(kCountryUrlSetting);
    // Captures by value what it needs, because the request handlers keep copies of it that run
    // after this function has returned.
    auto fallBack = [this] {
        if (!mData) return;
        mData->ProfileGame.SetDefaultCountry();
        dataChanged_ = true;
    };
    if (url.empty()) {
        fallBack();
        return;
    }
    UWRManager::I()->GetJsonData(
        url,
        [this, fallBack](const std::string& text) {
            Vorn_Server::CountryInfo reply;
            // An unreadable or unsuccessful reply becomes an empty code, which fails the length
            // test below, so every bad reply ends in the same fallback.
            const std::string code = Vorn_Server::ReadReply(text, reply, "country look-up") && reply.IsSuccess()
                                         ? reply.countryCode
                                         : std::string();
            const bool usable = code.size() == 2 && std::all_of(code.begin(), code.end(), [](char c) {
                                    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                                });
            if (!usable) {
                engine::Log::Warning("online: the country look-up gave no two-letter country code; the system language's is used");
                fallBack();
                return;
            }
            std::string lower = code;
            // Setting bit 0x20 turns an ASCII capital into its small letter: 'V' (0x56) becomes
            // 'v' (0x76). This is correct only because the check above let nothing but ASCII
            // letters through.
            for (char& c : lower) c = static_cast<char>(c | 0x20);
            mData->ProfileGame.countryCode = lower;
            dataChanged_ = true;
        },
        [fallBack] {
            engine::Log::Warning("online: the country look-up failed; the system language's country is used");
            fallBack();
        },
        false, RetryCount, TimeoutSeconds);
}

// --- cloud backup ---------------------------------------------------------------------------

std::optional<std::string> OnlineManager::BackupToken() const {
    using Vorn_Server::eUserAuthenType;
    // The single gate for all backup requests: there must be a record, a current identity that is
    // not the guest, and a session token for the social account. An empty token is turned into
    // nullopt, so callers test one thing. The token is returned as a copy and stays valid if the
    // stored one changes later.
    const AuthenManager* authen = AuthenManager::I();
    if (!mData || !authen || authen->IsUserGuest()) return std::nullopt;
    if (!AuthenManager::IsAuthened(eUserAuthenType::Guest) && !AuthenManager::IsAuthened(eUserAuthenType::Facebook))
        return std::nullopt;
    const std::string& token = AuthenManager::GameAccessToken[static_cast<std::size_t>(eUserAuthenType::Facebook)];
    if (token.empty()) return std::nullopt;
    return token;
}

bool OnlineManager::IsBackupReady() const { return BackupToken().has_value(); }

// Downloads the cloud's snapshot and ends in one of three ways: it matches the known hash and
// nothing is announced, it differs and listeners are told, or no backup exists and the device's
// snapshot is uploaded as the first one. Without a backup token it does nothing.
void OnlineManager::GetProfileBackup() {
    const auto token = BackupToken();
    if (!token) return;
    UWRManager::I()->GetJsonData(
        GetBubbleURL(GET_USER_DATA_API, {*token}),
        [this](const std::string& text) {
            Vorn_Server::ProfileFullData reply;
            // Whatever came before is stale now: only this reply's snapshot may be offered.
            cloud_.reset();
            if (!Vorn_Server::ReadReply(text, reply, USER_DATA_API)) return;
            if (reply.IsSuccess()) {
                // Without a hash the download cannot be compared with the device's last known
                // state, so it is not kept.
                if (reply.data.dataHash.empty()) {
                    engine::Log::Warning("online: the cloud backup reply holds no data hash; it is not offered");
                    return;
                }
                cloud_ = std::move(reply.data);
                if (cloud_->dataHash == ProfileHash()) return;
                // The device snapshot is refreshed before the event, so that listeners comparing
                // both sides see the current levels and coins and not those of the last update.
                UpdateProfile();
                EventOnConflictData.Invoke();
                return;
            }
            if (reply.IsNotExist()) {
                // The result of this first upload goes out through the sync event, as no caller is
                // waiting for it.
                PostProfileBackup([](bool ok) { AuthenManager::EventOnSyncStatus.Invoke(ok); });
                return;
            }
            reply.ShowErrorMessage(USER_DATA_API);
        },
        {}, true, RetryCount, TimeoutSeconds);
}

void OnlineManager::SendBackupWrite(const std::string& path, const std::string& body, SyncCallback callback) {
    // From the moment the device's side goes up, the held download is not what the cloud is to
    // hold: it must not be offered again while the write is on its way (the home screen looks
    // for a held conflict as soon as the sync popup closes).
    cloud_.reset();
    // The reply handler and the failure handler both need the one callback, so they share it
    // instead of each holding a copy.
    auto shared = std::make_shared<SyncCallback>(std::move(callback));
    UWRManager::I()->PostJsonData(
        GetBubbleURL(path), body,
        [this, shared, path](const std::string& text) {
            Vorn_Server::ProfileBackupResponseData reply;
            // ok stays true only if the reply can be read, reports success and carries a hash. A
            // write that fails any of these leaves the saved hash as it was, and the caller is
            // told false.
            bool ok = Vorn_Server::ReadReply(text, reply, path);
            if (ok && !reply.IsSuccess()) {
                reply.ShowErrorMessage(path);
                ok = false;
            }
            if (ok && reply.data.dataHash.empty()) {
                engine::Log::Warning("online: the backup reply of {} holds no data hash", path);
                ok = false;
            }
            if (ok) {
                // The new hash is stored and saved before the callback runs. The next download
                // with this hash is then recognised as this device's own write and raises no
                // conflict.
                mData->ProfileHash = reply.data.dataHash;
                SaveNow();
            }
            if (*shared) (*shared)(ok);
        },
        [shared] {
            if (*shared) (*shared)(false);
        },
        true, RetryCount, TimeoutSeconds);
}

// Sends the snapshot as it stands without refreshing it from GameData. Without a token nothing is
// sent and the callback is not called. BackupToken also guarantees mData here, which is why it is
// used unchecked.
void OnlineManager::PostProfileBackup(SyncCallback callback) {
    const auto token = BackupToken();
    if (!token) return;
    Vorn_Server::ProfileFullBodyData body{mData->ProfileGame, *token};
    SendBackupWrite(USER_DATA_API, engine::ToJson(body), std::move(callback));
}

// Sends only the token, the game user id and the saved hash, no progress. The reply is handled
// like that of an upload, so its hash replaces the saved one.
void OnlineManager::PostResolveRestore(SyncCallback callback) {
    const auto token = BackupToken();
    if (!token) return;
    Vorn_Server::ResolveRestoreBodyData body{*token, 0, mData->ProfileGame.userid, mData->ProfileHash};
    SendBackupWrite(RESOLVE_RESTORE_API, engine::ToJson(body), std::move(callback));
}

// Local state changes only after the server confirms the deletion; on any failure the hash, the
// held snapshot and the login remain.
void OnlineManager::DeleteProfileBackup() {
    const auto token = BackupToken();
    if (!token) return;
    UWRManager::I()->DeleteJsonData(
        GetBubbleURL(USER_DATA_API), engine::ToJson(Vorn_Server::AccessTokenData{*token}),
        [this](const std::string& text) {
            Vorn_Server::ServerResponseData reply;
            if (!Vorn_Server::ReadReply(text, reply, USER_DATA_API)) return;
            if (!reply.IsSuccess()) {
                reply.ShowErrorMessage(USER_DATA_API);
                return;
            }
            // With the backup gone, neither its hash nor a held copy of it may take part in a
            // later comparison. The save comes last, so that it follows all of these changes.
            mData->ProfileHash.clear();
            cloud_.reset();
            if (AuthenManager* authen = AuthenManager::I()) authen->LogoutFB(false);
            SaveNow();
        },
        {}, true, RetryCount, TimeoutSeconds);
}

// Compares the highest level and the resources only; stars and scores are the subject of
// CloudHoldsBetterLevels. False also stands for nothing to compare.
bool OnlineManager::IsDataCloudSameAsDevice() const {
    if (!cloud_ || !mData) return false;
    const auto& cloud = cloud_->userData;
    const auto& device = mData->ProfileGame;
    if (cloud.levelMax != device.levelMax) return false;
    // The cloud list needs at least five entries, the coin and four boosters. The device list must
    // be no shorter than the cloud's, or std::equal would read past its end. Extra device entries
    // are ignored.
    if (cloud.resInt.size() <= 4 || device.resInt.size() < cloud.resInt.size()) return false;
    return std::equal(cloud.resInt.begin(), cloud.resInt.end(), device.resInt.begin());
}

bool OnlineManager::CloudHoldsBetterLevels() const {
    if (!cloud_ || !mData) return false;
    const auto& cloud = cloud_->userData;
    const auto& device = mData->ProfileGame;
    // The device snapshot keeps old entries past its highest level; they are not progress.
    const std::size_t played = static_cast<std::size_t>(std::max(0, device.levelMax));
    // Anything outside the played range reads as 0. With a device levelMax of 2 and scores {100,
    // 200, 300}, a cloud score of 50 at index 2 is compared with 0 and counts as better.
    auto at = [played](const std::vector<int>& v, std::size_t i) { return i < v.size() && i < played ? v[i] : 0; };
    for (std::size_t i = 0; i < cloud.levels.size(); ++i)
        if (cloud.levels[i] > at(device.levels, i)) return true;
    for (std::size_t i = 0; i < cloud.bestScores.size(); ++i)
        if (cloud.bestScores[i] > at(device.bestScores, i)) return true;
    return false;
}

// Returns an empty string for a usable snapshot, otherwise the reason for the log. It changes
// nothing, so it can run before any game data is touched.
std::string OnlineManager::CheckCloudSnapshot(const Vorn_Server::ProfileFullInfo& cloud) {
    const int levelCount = GameDataConstants::kLevelCount;
    auto negative = [](const std::vector<int>& v) { return std::any_of(v.begin(), v.end(), [](int x) { return x < 0; }); };
    if (cloud.levelMax < 0 || cloud.levelMax >= levelCount) return "levelMax " + std::to_string(cloud.levelMax);
    if (cloud.levels.size() > static_cast<std::size_t>(levelCount)) return "too many levels";
    if (std::any_of(cloud.levels.begin(), cloud.levels.end(), [](int s) { return s < 0 || s > 3; }))
        return "level stars out of 0..3";
    if (negative(cloud.bestScores)) return "a negative score";
    // Only the coin and booster entries are checked, since later ones are never applied. The
    // minimum keeps the range inside a shorter list: 3 entries check 3, 7 entries check 5.
    const std::size_t resources = std::min<std::size_t>(cloud.resInt.size(), 1 + kBoosterOrder.size());
    if (std::any_of(cloud.resInt.begin(), cloud.resInt.begin() + static_cast<std::ptrdiff_t>(resources), [](int x) { return x < 0; }))
        return "a negative coin or booster amount";
    if (negative(cloud.attInt)) return "a negative chest progress";
    return {};
}

// Replaces the device's progress with the held cloud snapshot. False means that GameData was not
// changed.
bool OnlineManager::OverrideCloudToGameData() {
    if (!cloud_) {
        engine::Log::Error("Backup Data is null!");
        return false;
    }
    GameData* data = GameData::I();
    if (!mData || !data || !data->IsLoaded()) return false;
    // From here the snapshot is used up, even if the check refuses it, so a second call needs a
    // new download. The earlier return for unloaded game data leaves it held.
    Vorn_Server::ProfileFullInfo cloud = std::move(cloud_->userData);
    cloud_.reset();
    if (const std::string why = CheckCloudSnapshot(cloud); !why.empty()) {
        engine::Log::Warning("online: the cloud backup is refused ({}); the device progress is kept", why);
        return false;
    }
    // This device's game user stays its own: leaderboards mark the player's rows by it.
    cloud.userid = mData->ProfileGame.userid;
    mData->ProfileGame = cloud;

    data->SetUserName(cloud.username);
    data->SetCurrentAvatarID(cloud.avatarId);
    data->SetMaxLevelPlayed(cloud.levelMax);
    auto& levels = data->Data.Levels;
    const std::size_t restored = cloud.levels.size();
    // With 3 cloud levels, indexes 0 to 2 take the cloud's values, 3 becomes a fresh unlocked
    // level, and later ones are reset until the first locked one ends the loop. The early end
    // assumes that unlocked levels form an unbroken run.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        LevelUnlock& level = levels[i];
        if (i < restored) {
            level.IsUnlocked = true;
            level.Stars = cloud.levels[i];
            level.Score = i < cloud.bestScores.size() ? cloud.bestScores[i] : 0;
            // Restored levels are marked as already rewarded and already played, so that their
            // one-time rewards are not due again on this device.
            level.IsRewarded = true;
            level.IsRewardPiggyBank = true;
            level.IsFirstPlay = false;
        } else if (i == restored) {
            level = LevelUnlock{};
            level.IsUnlocked = true;
        } else {
            if (!level.IsUnlocked) break;
            level = LevelUnlock{};
        }
    }
    data->Save();
    // Reads the layout written by UpdateResourceValue. The index is cast directly to BoosterType,
    // so the enum's values 1 to 4 must follow kBoosterOrder. Entries from index 5 on are logged
    // and skipped.
    for (std::size_t i = 0; i < cloud.resInt.size(); ++i) {
        if (i == 0)
            data->SetCoin(cloud.resInt[0]);
        else if (i <= kBoosterOrder.size())
            data->SetBoosterAmount(static_cast<BoosterType>(i), cloud.resInt[i]);
        else
            engine::Log::Error("NOT found resource!");
    }
    // Each chest is overridden only if its entry exists: a list of one value sets the level chest
    // and leaves the star chest as it is.
    if (!cloud.attInt.empty()) data->OverrideLevelChestProgress(cloud.attInt[0]);
    if (cloud.attInt.size() > 1) data->OverrideStarChestProgress(cloud.attInt[1]);
    dataChanged_ = true;
    return true;
}

}  // namespace game
