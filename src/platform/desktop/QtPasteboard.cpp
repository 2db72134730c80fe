#include "QtPasteboard.h"

#include "X11Display.h"
#include "platform/Clock.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QScreen>
#include <QSet>

#include <qpa/qplatformnativeinterface.h>

#include <xcb/xcb.h>

namespace tovella {

namespace {

// A request that takes this long and brings nothing back ran into Qt's own
// time-out (a quick "nothing" comes back at once).
constexpr qint64 kSilentMs = 1000;
// How long an owner that answered a moment ago may take to list its formats.
constexpr int kAskOwnerMs = 5000;

const QString kPlainText = QStringLiteral("text/plain");
const QString kPng = QStringLiteral("image/png");
const QString kQtImage = QStringLiteral("application/x-qt-image");

// Targets that ask the owner to do something or describe the transfer
// itself; every other target the owner lists is content. Qt reports the
// string targets (UTF8_STRING, STRING, TEXT) as text/plain, and a drawable
// (BITMAP, DRAWABLE) is an id in the owner's resources that means nothing
// once it is gone.
bool isContent(const QString &format)
{
    static const QSet<QString> protocol {
        QStringLiteral("TARGETS"),
        QStringLiteral("TIMESTAMP"),
        QStringLiteral("MULTIPLE"),
        QStringLiteral("SAVE_TARGETS"),
        QStringLiteral("DELETE"),
        QStringLiteral("INSERT_SELECTION"),
        QStringLiteral("INSERT_PROPERTY"),
        QStringLiteral("INCR"),
        QStringLiteral("BITMAP"),
        QStringLiteral("DRAWABLE"),
    };
    return !format.isEmpty() && !protocol.contains(format);
}

// The name Qt gives an X target among a clipboard's formats.
QString qtFormatName(const QByteArray &target)
{
    if (target == "STRING" || target == "UTF8_STRING" || target == "TEXT")
        return kPlainText;
    if (target == "PIXMAP")
        return QStringLiteral("image/ppm");
    if (target == "text/x-moz-url")
        return QStringLiteral("text/uri-list");
    return QString::fromLatin1(target);
}

// Whether a window was made by this process's connection to the X server
// (Qt's): the server hands every connection its own range of ids.
bool isThisProcesssWindow(unsigned long window)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!window || !connection)
        return false;
    const xcb_setup_t *setup = xcb_get_setup(connection);
    return (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

bool isImageFormat(const QString &format)
{
    return format == kQtImage || format.startsWith(QLatin1String("image/"));
}

// Image formats Qt produces by itself from a picture it holds.
bool isRenderedByQt(const QString &format)
{
    static const QList<QByteArray> writable = QImageWriter::supportedMimeTypes();
    return format == kQtImage || writable.contains(format.toLatin1());
}

} // namespace

QtPasteboard::QtPasteboard(QObject *parent)
    : Pasteboard(parent)
    , m_clipboard(QGuiApplication::clipboard())
{
    connect(m_clipboard, &QClipboard::dataChanged, this, [this] {
        m_ownerSilent = false;
        Q_EMIT changed();
    });
}

const QMimeData *QtPasteboard::readable(QStringList &formats) const
{
    if (m_ownerSilent)
        return nullptr;
    const QMimeData *data = m_clipboard->mimeData(QClipboard::Clipboard);
    if (!data)
        return nullptr;
    Clock *clock = Clock::system();
    const qint64 started = clock->elapsedMs();
    formats = data->formats();
    formats.removeIf([](const QString &format) { return !isContent(format); });
    if (formats.isEmpty() && clock->elapsedMs() - started >= kSilentMs)
        m_ownerSilent = true;
    return formats.isEmpty() ? nullptr : data;
}

QByteArray QtPasteboard::read(const QMimeData *data, const QString &format) const
{
    Clock *clock = Clock::system();
    const qint64 started = clock->elapsedMs();
    QByteArray bytes = data->data(format);
    if (bytes.isEmpty() && clock->elapsedMs() - started >= kSilentMs)
        m_ownerSilent = true;
    // A picture we put there ourselves is held as an image, not as bytes.
    if (bytes.isEmpty() && format == kQtImage && m_clipboard->ownsClipboard()) {
        if (const QImage image = qvariant_cast<QImage>(data->imageData()); !image.isNull()) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
    }
    return bytes;
}

QtPasteboard::~QtPasteboard() = default;

X11Display *QtPasteboard::x11() const
{
    if (!m_x11) {
        m_x11 = std::make_unique<X11Display>();
        if (!m_x11->open())
            m_x11.reset();
    }
    return m_x11.get();
}

void QtPasteboard::takeServerTime()
{
    // Qt claims the clipboard with the time of the last X event this process
    // saw. When another application copied more recently, the server refuses
    // that claim and the clipboard keeps the other content: so bring Qt's
    // notion of the time up to the server's before every claim.
    X11Display *clock = x11();
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    if (!clock || !native)
        return;
    // The xcb platform plugin's per-screen "setapptime" function.
    using SetAppTime = void (*)(QScreen *, xcb_timestamp_t);
    auto setAppTime = reinterpret_cast<SetAppTime>(
        reinterpret_cast<void *>(native->nativeResourceFunctionForScreen("setapptime")));
    if (setAppTime && QGuiApplication::primaryScreen())
        setAppTime(QGuiApplication::primaryScreen(), xcb_timestamp_t(clock->serverTime()));
}

std::optional<QString> QtPasteboard::string() const
{
    QStringList formats;
    const QMimeData *data = readable(formats);
    if (!data || !formats.contains(kPlainText))
        return std::nullopt;
    const QByteArray bytes = read(data, kPlainText);
    if (m_ownerSilent)
        return std::nullopt;
    return QString::fromUtf8(bytes);
}

std::optional<QStringList> QtPasteboard::offeredFormats() const
{
    QStringList formats;
    if (m_ownerSilent)
        return std::nullopt;
    X11Display *x11 = this->x11();
    if (!x11)
        return std::nullopt;
    // What we offer ourselves, Qt holds; asking our own window through the
    // other connection would wait for an answer only this thread can give.
    if (isThisProcesssWindow(x11->selectionOwner("CLIPBOARD"))) {
        readable(formats);
        return formats;
    }
    // Qt keeps another owner's list until it has handled the owner's change,
    // while it fetches the data itself afresh: right after a copy it can hand
    // over the new text beside the old list. So the owner is asked now.
    const std::optional<QByteArrayList> targets = x11->selectionTargets("CLIPBOARD", kAskOwnerMs);
    if (!targets) {
        m_ownerSilent = true;
        return std::nullopt;
    }
    for (const QByteArray &target : *targets) {
        const QString name = qtFormatName(target);
        if (isContent(name) && !formats.contains(name))
            formats << name;
    }
    return formats;
}

void QtPasteboard::clearContents()
{
    takeServerTime();
    m_clipboard->clear(QClipboard::Clipboard);
}

void QtPasteboard::setString(const QString &text)
{
    takeServerTime();
    m_clipboard->setText(text, QClipboard::Clipboard);
}

std::optional<QString> QtPasteboard::selectionString() const
{
    // Asked only right after the user selected something, so its owner is
    // alive and answering; no silence bookkeeping is needed here.
    const QMimeData *data = m_clipboard->mimeData(QClipboard::Selection);
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

void QtPasteboard::setSelectionString(const QString &text)
{
    takeServerTime();
    m_clipboard->setText(text, QClipboard::Selection);
}

Pasteboard::Snapshot QtPasteboard::save() const
{
    Snapshot snapshot;
    QStringList formats;
    const QMimeData *data = readable(formats);
    if (!data)
        return snapshot;

    QHash<QString, QByteArray> fetched;
    const auto fetch = [&](const QString &format) -> std::optional<QByteArray> {
        if (const auto it = fetched.constFind(format); it != fetched.cend())
            return *it;
        if (m_ownerSilent)
            return std::nullopt;
        const QByteArray bytes = read(data, format);
        if (m_ownerSilent)
            return std::nullopt;
        fetched.insert(format, bytes);
        return bytes;
    };

    // The picture behind the image formats: the first one that decodes, PNG first.
    QStringList imageFormats;
    for (const QString &format : std::as_const(formats))
        if (isImageFormat(format) && format != kQtImage)
            imageFormats << format;
    if (const qsizetype png = imageFormats.indexOf(kPng); png > 0)
        imageFormats.move(png, 0);
    if (formats.contains(kQtImage))
        imageFormats << kQtImage;
    QString pictureFormat;
    for (const QString &format : std::as_const(imageFormats)) {
        const auto bytes = fetch(format);
        if (!bytes)
            break;
        if (!QImage::fromData(*bytes).isNull()) {
            pictureFormat = format;
            break;
        }
    }

    for (const QString &format : std::as_const(formats)) {
        if (format != pictureFormat && !pictureFormat.isEmpty() && isRenderedByQt(format)) {
            snapshot.formats.append({format, QByteArray()});
            continue;
        }
        const auto bytes = fetch(format);
        if (!bytes)
            break; // keep what the owner gave before it fell silent
        snapshot.formats.append({format, *bytes});
    }
    return snapshot;
}

void QtPasteboard::restore(const Snapshot &snapshot)
{
    if (snapshot.isEmpty()) {
        clearContents();
        return;
    }
    auto *data = new QMimeData;
    bool hasPicture = false;
    for (const auto &[format, bytes] : snapshot.formats) {
        if (isImageFormat(format) && bytes.isEmpty() && isRenderedByQt(format))
            continue; // offered again from the picture
        if (!hasPicture && isImageFormat(format)) {
            if (const QImage image = QImage::fromData(bytes); !image.isNull()) {
                data->setImageData(image);
                hasPicture = true;
                if (format == kQtImage)
                    continue;
            }
        }
        data->setData(format, bytes);
    }
    takeServerTime();
    m_clipboard->setMimeData(data, QClipboard::Clipboard);
}

} // namespace tovella
