// The rewrite view model's notifications, the remembered choices and the
// popover's root view.

#include "model/LanguageManager.h"
#include "platform/DefaultsStore.h"
#include "popover/RootView.h"
#include "popover/SavedChoices.h"
#include "popover/TovellaViewModel.h"

#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tovella;

class TestPopover : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void viewModelNotifiesOnlyRealChanges_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::newRow("outputText") << QByteArray("outputText");
        QTest::newRow("lastBeforeText") << QByteArray("lastBeforeText");
        QTest::newRow("lastAfterText") << QByteArray("lastAfterText");
    }

    void viewModelNotifiesOnlyRealChanges()
    {
        QFETCH(QByteArray, property);
        TovellaViewModel model;
        const QMetaObject *meta = model.metaObject();
        const QMetaProperty p = meta->property(meta->indexOfProperty(property));
        QSignalSpy spy(&model, p.notifySignal());

        QVERIFY(p.write(&model, QString()));
        QCOMPARE(spy.count(), 0);
        QVERIFY(p.write(&model, QStringLiteral("result")));
        QVERIFY(p.write(&model, QStringLiteral("result")));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("result"));
        QVERIFY(p.write(&model, QString()));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(p.read(&model).toString(), QString());
    }

    void readsSavedChoices()
    {
        QTemporaryDir dir;
        DefaultsStore defaults(dir.filePath("defaults.json"));
        SavedChoices none = SavedChoices::read(defaults);
        QVERIFY(!none.action && !none.model && !none.tone && !none.language);

        defaults.setString(QStringLiteral("selectedAction"), QStringLiteral("grammar"));
        defaults.setString(QStringLiteral("selectedModel"), QStringLiteral("model-a"));
        defaults.setString(QStringLiteral("selectedTone"), QStringLiteral("casual"));
        defaults.setBool(QStringLiteral("selectedLanguage"), true);
        // A second store reads what the first wrote.
        DefaultsStore reread(dir.filePath("defaults.json"));
        const SavedChoices saved = SavedChoices::read(reread);
        QCOMPARE(saved.action, QStringLiteral("grammar"));
        QCOMPARE(saved.model, QStringLiteral("model-a"));
        QCOMPARE(saved.tone, QStringLiteral("casual"));
        QVERIFY(!saved.language);
    }

    void rootViewFollowsSignInState()
    {
        QTemporaryDir dir;
        DefaultsStore defaults(dir.filePath("defaults.json"));
        LanguageManager languages(&defaults);
        bool signedIn = false;
        RootView view(QStringLiteral("<i>selected</i> text"), true, false, QStringLiteral("org.example.Mail"),
            &languages, [&] { return signedIn; });
        QCOMPARE(view.size(), QSize(480, 500));
        QCOMPARE(view.screen(), RootView::Screen::signIn);
        QVERIFY(view.autoReplace());
        QCOMPARE(view.sourceAppBundleId(), QStringLiteral("org.example.Mail"));

        signedIn = true;
        view.updateScreen();
        QCOMPARE(view.screen(), RootView::Screen::main);
        auto *text = view.findChild<QPlainTextEdit *>();
        QVERIFY(text && text->isVisibleTo(&view));
        QCOMPARE(text->toPlainText(), QStringLiteral("<i>selected</i> text"));
    }

    void rootViewTakesChosenLanguage()
    {
        QTemporaryDir dir;
        DefaultsStore defaults(dir.filePath("defaults.json"));
        LanguageManager languages(&defaults);
        RootView view(QString(), false, false, std::nullopt, &languages, [] { return false; });
        languages.setSelectedLanguage(AppLanguage::french);
        QCOMPARE(view.locale().language(), QLocale::French);
        languages.setSelectedLanguage(AppLanguage::german);
        QCOMPARE(view.locale().language(), QLocale::German);
    }
};

QTEST_MAIN(TestPopover)
#include "tst_popover.moc"
