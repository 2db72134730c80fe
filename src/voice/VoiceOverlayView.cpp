/*
 * Shows the progress of a dictation as a floating pill with an icon, a text column and a time
 * slot. Signals from the voice service and the model service lead to refresh(), which has
 * overlayState() merge both into one state and then sets the pill's size, the window shape, the
 * icon and the visible page from it. Changes of the recording duration take a shorter path and
 * touch only the time label. The other methods read m_overlayState, so refresh() has to store it
 * before anything else is updated.
 */
#include "VoiceOverlayView.h"

#include "ActionPickerView.h"
#include "ui/GlassStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace tovella {

namespace {

using Kind = VoiceOverlayView::OverlayState::Kind;

bool isDark(const QPalette &palette)
{
    // Lightness runs from 0 to 255, so 128 splits the range in the middle.
    return palette.color(QPalette::Window).lightness() < 128;
}

// The glass capsule behind the pill's content; a click on it dismisses an error.
class PillGlassView : public QWidget
{
public:
    PillGlassView(VoiceOverlayView *overlay, QWidget *parent)
        : QWidget(parent)
        , m_overlay(overlay)
    {
        setObjectName(QStringLiteral("voicePill"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = isDark(palette());
        // Half of the 0.5 outline width is taken off each side, so the stroke is not cut by the
        // widget's edge.
        const QRectF r = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        // Half the height as the corner radius makes the ends full half circles at either pill
        // height.
        const qreal radius = r.height() / 2;
        // No blur of what lies behind on X11: a tinted, mostly opaque base stands in for it.
        QColor base = palette().color(QPalette::Window);
        base.setAlphaF(0.92f);
        p.setPen(Qt::NoPen);
        p.setBrush(base);
        p.drawRoundedRect(r, radius, radius);
        // A thin white veil over the base: alpha 12 of 255 on a dark palette, 76 on a light one.
        p.setBrush(QColor(255, 255, 255, dark ? int(0.05 * 255) : int(0.3 * 255)));
        p.drawRoundedRect(r, radius, radius);
        p.setPen(QPen(QColor(255, 255, 255, dark ? int(0.2 * 255) : int(0.6 * 255)), 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, radius, radius);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_overlay->handleTap();
    }

private:
    VoiceOverlayView *m_overlay;
};

// The 24-point icon slot: a symbol, the pulsing recording dot or a spinner.
class StatusIcon : public QWidget
{
public:
    explicit StatusIcon(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(24, 24);
        // Each 40 ms tick adds 0.04, so m_phase counts nominal seconds since the animation began:
        // 25 ticks make 1.0.
        m_timer.setInterval(40);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_phase += 0.04;
            update();
        });
    }

    void setKind(Kind kind)
    {
        // refresh() calls this on every signal, often with an unchanged kind. Returning early
        // keeps the animation running; without it, each progress report during a download would
        // throw the spinner back to its start.
        if (kind == m_kind)
            return;
        m_kind = kind;
        // Fresh state each time the dot or a spinner comes on screen.
        m_phase = 0;
        // The other kinds are still pictures, so their timer is stopped and causes no repaints.
        const bool animated = kind == Kind::recording || kind == Kind::downloading
            || kind == Kind::loadingModel || kind == Kind::processing || kind == Kind::processingAction;
        animated ? m_timer.start() : m_timer.stop();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(0, 0, 24, 24);
        const QPointF c = box.center();
        // Runs from the top left to the bottom right of the whole 24-point slot, not of the shape
        // being filled, so a small shape shows only the middle part of the blend.
        auto gradient = [&](QColor from, QColor to) {
            QLinearGradient g(box.topLeft(), box.bottomRight());
            g.setColorAt(0, from);
            g.setColorAt(1, to);
            return QBrush(g);
        };
        switch (m_kind) {
        case Kind::idle:
            return;
        case Kind::activated: {
            // A microphone: capsule, cradle and stand.
            const QBrush ink = gradient(QColor(175, 82, 222), QColor(255, 45, 85));
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawRoundedRect(QRectF(c.x() - 3.5, 3, 7, 12), 3.5, 3.5);
            p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three
            // o'clock. Starting at 180 degrees and spanning 180 more draws the lower half, a cup
            // open at the top.
            p.drawArc(QRectF(c.x() - 6, 6, 12, 12), 180 * 16, 180 * 16);
            // The stand starts at y = 18, the lowest point of the cradle (6 + 12).
            p.drawLine(QPointF(c.x(), 18), QPointF(c.x(), 21));
            return;
        }
        case Kind::recording: {
            // Breathes between scale 1.0 / opacity 1.0 and 1.2 / 0.7, 0.6 s each way.
            const qreal t = (1 - std::cos(m_phase / 0.6 * M_PI)) / 2;
            // t eases from 0 at phase 0 to 1 at 0.6 and back to 0 at 1.2. At 0.3 it is 0.5, which
            // gives scale 1.1 and opacity 0.85.
            const qreal scale = 1.0 + 0.2 * t;
            // The saved state confines the changing opacity to the halo; the dot in the middle is
            // drawn at full strength.
            p.save();
            p.setOpacity(1.0 - 0.3 * t);
            p.setPen(Qt::NoPen);
            p.setBrush(GlassStyle::alpha(GlassStyle::red(), 0.3));
            p.drawEllipse(c, 12 * scale, 12 * scale);
            p.restore();
            QRadialGradient dot(c, 6);
            dot.setColorAt(0, GlassStyle::red());
            dot.setColorAt(1, GlassStyle::alpha(GlassStyle::red(), 0.8));
            p.setPen(Qt::NoPen);
            p.setBrush(dot);
            p.drawEllipse(c, 5, 5);
            return;
        }
        case Kind::downloading:
        case Kind::loadingModel:
        case Kind::processing:
        case Kind::processingAction: {
            // Both processing kinds fall through to blue.
            const QColor tint = m_kind == Kind::downloading ? GlassStyle::purple()
                : m_kind == Kind::loadingModel              ? GlassStyle::orange()
                                                            : GlassStyle::blue();
            // The origin moves to the centre first, so that the rotation below turns the arc in
            // place. The scale also shrinks the pen: radius 10 becomes 7 and width 3 becomes 2.1.
            p.translate(c);
            p.scale(0.7, 0.7);
            // The phase is in seconds, so this is one clockwise turn per second.
            p.rotate(m_phase * 360);
            p.setPen(QPen(tint, 3, Qt::SolidLine, Qt::RoundCap));
            // Three quarters of a circle; the open quarter is what makes the turning visible.
            p.drawArc(QRectF(-10, -10, 20, 20), 0, 270 * 16);
            return;
        }
        case Kind::complete:
        case Kind::error: {
            const bool done = m_kind == Kind::complete;
            p.setPen(Qt::NoPen);
            p.setBrush(done ? gradient(GlassStyle::green(), GlassStyle::mint())
                            : gradient(GlassStyle::red(), GlassStyle::orange()));
            p.drawEllipse(c, 10, 10);
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            if (done) {
                p.drawPolyline(
                    QPolygonF({c + QPointF(-4.5, 0.5), c + QPointF(-1.5, 3.5), c + QPointF(4.5, -3.5)}));
            } else {
                // An exclamation mark: the round cap turns the single point into a dot as wide as
                // the line.
                p.drawLine(c + QPointF(0, -5), c + QPointF(0, 1));
                p.drawPoint(c + QPointF(0, 4.5));
            }
            return;
        }
        }
    }

private:
    Kind m_kind = Kind::idle;
    qreal m_phase = 0;
    QTimer m_timer;
};

// Works on a copy of the font, so the family and other attributes of the one passed in carry over.
QFont sized(QFont font, int pixels, QFont::Weight weight)
{
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

} // namespace

// Compares only what the kind uses: the action for the two processing kinds, the message for an
// error. These are the same fields that overlayState() fills in.
bool VoiceOverlayView::OverlayState::operator==(const OverlayState &other) const
{
    if (kind != other.kind)
        return false;
    if (kind == Kind::processing || kind == Kind::processingAction)
        return action == other.action;
    if (kind == Kind::error)
        return message == other.message;
    return true;
}

VoiceOverlayView::VoiceOverlayView(VoiceService *voice, ParakeetService *parakeet)
    : QWidget(nullptr,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
            | Qt::WindowTransparentForInput | Qt::NoDropShadowWindowHint)
    , m_voice(voice)
    , m_parakeet(parakeet)
{
    // Together with the no-focus window flag, this lets the panel appear while keyboard focus
    // stays in the window that had it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("voiceOverlay"));
    setFixedSize(overlaySize);

    m_pill = new PillGlassView(this, this);
    m_pill->setFixedSize(pillWidth, pillHeight);

    m_icon = new StatusIcon(m_pill);

    // One page is visible at a time: the status line, the download title with its size, or the
    // action picker.
    m_column = new QStackedWidget(m_pill);
    m_status = new QLabel(m_column);
    // Error messages are shown as they come: plain text only.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setFont(sized(m_status->font(), 13, QFont::DemiBold));
    auto *download = new QWidget(m_column);
    m_downloadTitle = new QLabel(download);
    m_downloadTitle->setFont(sized(m_downloadTitle->font(), 12, QFont::DemiBold));
    auto *downloadSize = new QLabel(QStringLiteral("~500 MB"), download);
    downloadSize->setFont(sized(downloadSize->font(), 10, QFont::Normal));
    downloadSize->setForegroundRole(QPalette::PlaceholderText);
    auto *downloadColumn = new QVBoxLayout(download);
    downloadColumn->setContentsMargins(0, 0, 0, 0);
    downloadColumn->setSpacing(1);
    // Equal stretches above and below keep the two lines centred in the pill.
    downloadColumn->addStretch();
    downloadColumn->addWidget(m_downloadTitle);
    downloadColumn->addWidget(downloadSize);
    downloadColumn->addStretch();
    m_picker = new ActionPickerView(m_voice, m_column);
    // The order matters: refresh() selects the download page by its index 1, while the other two
    // are selected by pointer.
    m_column->addWidget(m_status);
    m_column->addWidget(download);
    m_column->addWidget(m_picker);

    m_time = new QLabel(m_pill);
    // This width, the margins and spacing of the row below and the icon's 24 points are repeated
    // as numbers in refresh(), where the room for the text is worked out; change them together.
    m_time->setFixedWidth(55);
    m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont mono = sized(m_time->font(), 12, QFont::Medium);
    mono.setFamily(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    m_time->setFont(mono);
    m_time->setForegroundRole(QPalette::PlaceholderText);

    auto *row = new QHBoxLayout(m_pill);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(10);
    row->addWidget(m_icon);
    row->addWidget(m_column, 1);
    row->addWidget(m_time);

    connect(m_voice, &VoiceService::stateChanged, this, &VoiceOverlayView::refresh);
    connect(m_voice, &VoiceService::selectedActionChanged, this, &VoiceOverlayView::refresh);
    // Connected to refreshTime() alone, so a running clock does not reshape the window or lay out
    // the text again.
    connect(m_voice, &VoiceService::recordingDurationChanged, this, &VoiceOverlayView::refreshTime);
    connect(m_parakeet, &ParakeetService::loadStateChanged, this, &VoiceOverlayView::refresh);
    // Comes last because refresh() uses the pill, icon, pages and labels created above.
    refresh();
}

VoiceOverlayView::OverlayState VoiceOverlayView::overlayState(
    const VoiceState &state, VoiceAction action, const ParakeetService::LoadState &load)
{
    using LoadKind = ParakeetService::LoadState::Kind;
    // A model that is being fetched or loaded hides the voice state: with a recording under way
    // and the load state at downloading, the result is downloading. The other load states, a load
    // error among them, show nothing of their own and leave the choice to the voice state.
    if (load.kind == LoadKind::downloading)
        return {Kind::downloading, {}, {}};
    if (load.kind == LoadKind::loading)
        return {Kind::loadingModel, {}, {}};
    using V = VoiceState::Kind;
    switch (state.kind) {
    case V::idle:
        return {Kind::idle, {}, {}};
    case V::activated:
        return {Kind::activated, {}, {}};
    case V::recording:
        return {Kind::recording, {}, {}};
    case V::downloadingModel:
        return {Kind::downloading, {}, {}};
    case V::loadingModel:
        return {Kind::loadingModel, {}, {}};
    case V::processing:
        // The action travels along because the text differs by action while processing; the other
        // kinds leave it at its default.
        return {Kind::processing, action, {}};
    case V::processingAction:
        return {Kind::processingAction, action, {}};
    case V::complete:
        return {Kind::complete, {}, {}};
    case V::error:
        return {Kind::error, {}, state.message};
    }
    return {};
}

// Minutes, two-digit seconds and tenths, cut rather than rounded: 65.37 gives whole = 65 and
// tenths = 3, hence "1:05.3", and 59.99 stays "0:59.9". There is no hour field, so 3600 reads
// "60:00.0". Expects a duration that is not negative.
QString VoiceOverlayView::formatDuration(double seconds)
{
    const auto whole = static_cast<long long>(seconds);
    const int tenths = int((seconds - std::floor(seconds)) * 10);
    return QString::asprintf("%lld:%02lld.%d", whole / 60, whole % 60, tenths);
}

// The tr() texts are looked up on each call, so running refresh() again is enough to follow a
// change of language. Idle and recording have no text, as the pill is hidden in the one and shows
// the picker in the other.
QString VoiceOverlayView::statusText(const OverlayState &state)
{
    switch (state.kind) {
    case Kind::idle:
    case Kind::recording:
        return {};
    case Kind::activated:
        return tr("Voice Input Active");
    case Kind::downloading:
        return tr("Downloading model...");
    case Kind::loadingModel:
        return tr("Loading speech model...");
    case Kind::processing:
    case Kind::processingAction:
        switch (state.action) {
        case VoiceAction::voiceToText:
            return QStringLiteral("Transcribing...");
        case VoiceAction::prompt:
            return QStringLiteral("Processing prompt...");
        case VoiceAction::rewrite:
            return QStringLiteral("Rewriting...");
        case VoiceAction::concise:
            return QStringLiteral("Making concise...");
        case VoiceAction::expand:
            return QStringLiteral("Expanding...");
        case VoiceAction::summarize:
            return QStringLiteral("Summarizing...");
        }
        return {};
    case Kind::complete:
        return tr("Done");
    case Kind::error:
        return state.message;
    }
    return {};
}

// Reads the label of the page on display, so a long status comes back in its shortened form, as
// drawn. Recording shows the picker, which has no status text.
QString VoiceOverlayView::shownText() const
{
    if (m_overlayState.kind == Kind::downloading)
        return m_downloadTitle->text();
    if (m_overlayState.kind == Kind::recording)
        return {};
    return m_status->text();
}

QString VoiceOverlayView::shownTime() const
{
    return m_time->text();
}

void VoiceOverlayView::handleTap()
{
    // Outside the error state a tap must not reset the service, or it would disturb a dictation in
    // progress.
    if (m_overlayState.kind != Kind::error)
        return;
    m_voice->setState(VoiceState::idle());
    m_voice->setTranscript(QString());
}

void VoiceOverlayView::changeEvent(QEvent *event)
{
    // Texts already placed in the labels do not translate themselves; refresh() fetches them anew.
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}

void VoiceOverlayView::paintEvent(QPaintEvent *)
{
    // The panel around the pill stays transparent.
}

// Safe to repeat with an unchanged state, since it derives everything from the services' current
// values. The pill's geometry has to be final before the window is cut to it, and the state has to
// be stored before the time label is updated.
void VoiceOverlayView::refresh()
{
    m_overlayState = overlayState(m_voice->state(), m_voice->selectedAction(), m_parakeet->loadState());
    const Kind kind = m_overlayState.kind;
    m_pill->setVisible(kind != Kind::idle);
    // The height is set before the move, because the vertical centring uses it.
    m_pill->setFixedHeight(kind == Kind::recording ? recordingPillHeight : pillHeight);
    m_pill->move((width() - pillWidth) / 2, (height() - m_pill->height()) / 2);
    // Without a compositor the transparent rest of the panel would be drawn
    // black over the windows below: the window is cut to the pill's shape.
    GlassStyle::cutToRoundedShape(this, QRectF(m_pill->geometry()), m_pill->height() / 2.0);
    // The member has a more general type because StatusIcon is local to this source; the
    // constructor stores nothing else in it, which makes the cast valid.
    static_cast<StatusIcon *>(m_icon)->setKind(kind);

    const QString text = statusText(m_overlayState);
    if (kind == Kind::recording) {
        m_column->setCurrentWidget(m_picker);
    } else if (kind == Kind::downloading) {
        m_downloadTitle->setText(text);
        // Index 1 is the download page, by the order of the addWidget() calls in the constructor.
        m_column->setCurrentIndex(1);
    } else {
        // The font is set before the text is measured, since an error uses a smaller and lighter
        // one and the metrics must match it.
        m_status->setFont(sized(m_status->font(), kind == Kind::error ? 12 : 13,
            kind == Kind::error ? QFont::Medium : QFont::DemiBold));
        // One line; a longer text is cut off at its end.
        const int room = pillWidth - 2 * 16 - 24 - 55 - 2 * 10;
        // The room is the pill's width less 131: margins 32, icon 24, time slot 55 and two gaps of
        // 10.
        const QString shown = m_status->fontMetrics().elidedText(text, Qt::ElideRight, room);
        m_status->setText(shown);
        // The whole message stays one hover away.
        m_status->setToolTip(shown == text ? QString() : text);
        m_column->setCurrentWidget(m_status);
    }
    // Also needed when a recording ends: it empties the time label, which would otherwise keep the
    // last duration.
    refreshTime();
}

void VoiceOverlayView::refreshTime()
{
    // The slot keeps its width in every state so the text column never moves.
    m_time->setText(
        m_overlayState.kind == Kind::recording ? formatDuration(m_voice->recordingDuration()) : QString());
}

} // namespace tovella
