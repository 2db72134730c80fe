#include "platform/desktop/MultimediaAudioDevices.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QTest>

using namespace tovella;

// Whatever capture devices this machine has (often none in CI), the list
// mirrors the sound system's, with its stable ids.
class MultimediaAudioDevicesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void mirrorsTheSoundSystem()
    {
        MultimediaAudioDevices devices;
        const QList<QAudioDevice> expected = QMediaDevices::audioInputs();
        const QList<AudioInputInfo> inputs = devices.audioInputs();
        QCOMPARE(inputs.size(), expected.size());
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            QCOMPARE(inputs[i].id, QString::fromUtf8(expected[i].id()));
            QCOMPARE(inputs[i].name, expected[i].description());
            QVERIFY(!inputs[i].id.isEmpty());
        }
    }
};

QTEST_MAIN(MultimediaAudioDevicesTest)
#include "tst_multimediaaudiodevices.moc"
