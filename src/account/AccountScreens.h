#pragma once

#include "ui/SignInScreens.h"

namespace tovella {

// The sign-in and verification screens of this folder, for the popover.
class AccountScreens final : public SignInScreens
{
public:
    QWidget *makeLoginScreen(AuthService *auth) override;
    QWidget *makeVerificationScreen(AuthService *auth) override;

    static AccountScreens *shared();
};

} // namespace tovella
