#pragma once

class QWidget;

namespace tovella {

class AuthService;

// Makes the screens shown while nobody is signed in or the address is not yet
// verified. The popover shows them without knowing the sign-in views: the
// shell hands it the maker, so the two view folders stand side by side.
class SignInScreens
{
public:
    virtual ~SignInScreens() = default;
    virtual QWidget *makeLoginScreen(AuthService *auth) = 0;
    virtual QWidget *makeVerificationScreen(AuthService *auth) = 0;
};

} // namespace tovella
