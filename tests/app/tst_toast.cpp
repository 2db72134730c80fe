// The notice beside the pointer: placement, content, and its own end.

#include "ManualClock.h"
#include "app/Toast.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace tovella;
using namespace tovella::test;

// Drives Toast through a ManualClock, so the moment the fade begins is checked to the millisecond
// without waiting for it. Each test shows one notice at a given pointer position and reads
// geometry, label and symbol back from the widget. The first lets the notice run to its end; the
// other two close theirs by hand, because their clock never moves.
class TestToast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsAbovePointerThenFadesAndCloses()
    {
        ManualClock clock;
        QPointer<Toast> toast = Toast::show(QStringLiteral("No changes needed"),
            QStringLiteral("checkmark.circle.fill"), 1.5, QPoint(500, 300), &clock);
        QVERIFY(toast->isVisible());
        // 200 wide, centred on the pointer; its lower edge 20 above it.
        QCOMPARE(toast->geometry(), QRect(400, 230, 200, 50));
        QVERIFY(toast->hasSymbol());
        QVERIFY(toast->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(toast->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        auto *label = toast->findChild<QLabel *>(QStringLiteral("message"));
        QCOMPARE(label->text(), QStringLiteral("No changes needed"));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(!label->wordWrap());

        QSignalSpy fading(toast.data(), &Toast::fadeStarted);
        // 1.5 s is 1500 ms: nothing at 1499, the signal at 1500.
        clock.advance(1499);
        QCOMPARE(fading.count(), 0);
        clock.advance(1);
        QCOMPARE(fading.count(), 1);
        // From here real time counts: the clock stands still while the event loop runs the fade,
        // and the QPointer turns null once the notice has been deleted.
        QTRY_VERIFY_WITH_TIMEOUT(toast.isNull(), 3000);
    }

    // A message longer than its line wraps in a wider notice that still sits
    // centred above the pointer, every line inside it.
    void longMessageWrapsInAWiderNotice()
    {
        ManualClock clock;
        const QString message
            = QStringLiteral("The window the text came from is gone. The rewrite is on the clipboard.");
        Toast *toast
            = Toast::show(message, QStringLiteral("checkmark.circle.fill"), 1.5, QPoint(500, 300), &clock);
        auto *label = toast->findChild<QLabel *>(QStringLiteral("message"));
        QVERIFY(label->wordWrap());
        QCOMPARE(label->text(), message);
        // Toast::width and Toast::height hide the QWidget functions of the same name, hence the
        // qualified calls.
        QVERIFY(toast->QWidget::width() > Toast::width && toast->QWidget::height() > Toast::height);
        QVERIFY(toast->rect().contains(label->geometry()));
        QVERIFY(label->heightForWidth(label->width()) <= label->height());
        QCOMPARE(toast->x() + toast->QWidget::width() / 2, 500);
        // QRect::bottom() is top + height - 1, so 1 is added to get the edge: 300 - 20 = 280.
        QCOMPARE(toast->geometry().bottom() + 1, 280);
        toast->close();
    }

    void unknownSymbolLeavesTheAreaEmpty()
    {
        ManualClock clock;
        Toast *toast = Toast::show(
            QStringLiteral("<b>not rich</b>"), QStringLiteral("no.such.symbol"), 1, QPoint(10, 10), &clock);
        QVERIFY(!toast->hasSymbol());
        // Off-screen placement is kept as it is.
        QCOMPARE(toast->pos(), QPoint(-90, -60));
        toast->close();
    }
};

QTEST_MAIN(TestToast)
#include "tst_toast.moc"
