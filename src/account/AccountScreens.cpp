/*
 * Makes a new login or verification view on each call and hands it to the caller; the one shared
 * instance is built on first use.
 */
#include "AccountScreens.h"

#include "account/LoginView.h"
#include "account/VerificationView.h"

namespace tovella {

QWidget *AccountScreens::makeLoginScreen(AuthService *auth)
{
    return new LoginView(auth);
}

QWidget *AccountScreens::makeVerificationScreen(AuthService *auth)
{
    return new VerificationView(auth);
}

AccountScreens *AccountScreens::shared()
{
    static AccountScreens screens;
    return &screens;
}

} // namespace tovella
