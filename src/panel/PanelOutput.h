#pragma once

#include "platform/Workspace.h"

#include <QObject>
#include <QString>

#include <optional>

namespace tovella {

class Clock;
class TextOutput;

// Takes a panel's result back to the application it came from, through the
// text output: Copy, Replace over the selection, Insert below it, and the
// context panel's Replace in the window it was opened over. Without a text
// output (or without the running applications) those steps are skipped. Its
// delays are the controller's.
class PanelOutput : public QObject
{
    Q_OBJECT
public:
    PanelOutput(TextOutput *output, RunningApplications *running, Clock *clock, QObject *parent = nullptr);

    void setDesktop(TextOutput *output, RunningApplications *running);

    void copy(const QString &text);
    // The source application kept the focus, and its selection is still there.
    void replaceSelection(const QString &text);
    void insertBelowSelection(const QString &text);
    // Brings app back to the front and pastes text there.
    void replaceInApplication(const QString &text, const std::optional<FrontmostApplication> &app);

private:
    TextOutput *m_output;
    RunningApplications *m_running;
    Clock *m_clock;
};

} // namespace tovella
