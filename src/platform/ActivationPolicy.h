#pragma once

namespace tovella {

// Whether the application presents itself as a regular windowed application
// (listed in the task bar and window switchers) or as an accessory that lives
// only in the system tray.
class ActivationPolicy
{
public:
    enum class Policy { Regular, Accessory };
    virtual ~ActivationPolicy() = default;
    virtual void setPolicy(Policy policy) = 0;
    virtual Policy policy() const = 0;
};

} // namespace tovella
