/*
 * Builds the download question as a message box and turns its button signal into the boolean
 * result of a coroutine.
 */
#include "ModelDownloadPrompt.h"

#include "platform/Await.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace tovella {

QMessageBox *ModelDownloadPrompt::create()
{
    auto *alert = new QMessageBox(QMessageBox::Information, tr("Download Speech Model?"),
        tr("Download Speech Model?"), QMessageBox::NoButton);
    alert->setObjectName(QStringLiteral("modelDownloadPrompt"));
    alert->setTextFormat(Qt::PlainText);
    alert->setInformativeText(tr("Speech-to-text requires a one-time download of the Parakeet TDT v3 model (")
        + QStringLiteral("~500 MB")
        + tr("). This model runs entirely on your device for privacy and is ~30x faster than alternatives."));
    QPushButton *download = alert->addButton(tr("Download"), QMessageBox::AcceptRole);
    alert->addButton(tr("Cancel"), QMessageBox::RejectRole);
    alert->setDefaultButton(download);
    // The alert deletes itself once closed, so ask() must not read from it after the wait.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    return alert;
}

QCoro::Task<bool> ModelDownloadPrompt::ask()
{
    QPointer<QMessageBox> alert = create();
    // Shared with the click handler because the result has to outlive the box; it starts false, so
    // closing without a click on "Download" counts as a refusal.
    auto accepted = std::make_shared<bool>(false);
    QMessageBox *box = alert.data();
    QObject::connect(box, &QMessageBox::buttonClicked, box, [accepted, box](QAbstractButton *button) {
        *accepted = box->buttonRole(button) == QMessageBox::AcceptRole;
    });
    alert->open();
    alert->raise();
    alert->activateWindow();
    // buttonClicked comes before finished, so the answer is already stored when the coroutine
    // resumes.
    co_await nextSignal(alert.data(), &QMessageBox::finished);
    co_return *accepted;
}

} // namespace tovella
