#pragma once
// The social-network login kit as the game uses it: initialise it, log a player in with read
// permissions, read the current access token, log out. The game signs the player's social
// identity in on its authentication server with the token text this kit hands over; the server
// checks that token, the game never does.
//
// Two kinds: ScriptedSocialLogin, whose answers a test decides, and DesktopSocialLogin, which
// signs a local test account in against the development server (zep_devserver).
//
// Every callback runs on the main thread and never inside the call that started it, except
// where a kind says otherwise.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kits {

struct SocialAccessToken {
    std::string tokenString;  // secret: sent to the game's server, never logged
    std::string userId;
    std::int64_t expirationUnixSeconds = 0;
    std::vector<std::string> permissions;
};

class SocialLogin {
public:
    virtual ~SocialLogin() = default;

    virtual bool IsInitialized() const = 0;
    // onInitComplete runs once initialising ended (IsInitialized tells how); onGameShown(false)
    // while the kit's own screens cover the game, (true) when the game shows again.
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool shown)> onGameShown) = 0;
    // Reports an app start to the social network.
    virtual void ActivateApp() = 0;
    // onResult runs when the login ended; IsLoggedIn then tells whether it worked.
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions, std::function<void()> onResult) = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual std::optional<SocialAccessToken> CurrentAccessToken() const = 0;
    virtual void LogOut() = 0;
    // Called once a frame by the game's owner of the kit.
    virtual void Update() {}
};

}  // namespace kits
