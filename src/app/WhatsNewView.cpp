/*
 * Lays out one version's notes between a fixed header and footer, with the list taking the height
 * that is left. The constructor creates the text labels and the button empty; a single method
 * fills in all their texts. The language callback sets the locale and calls that method, so a
 * change of language replaces texts without rebuilding widgets.
 */
#include "WhatsNewView.h"

#include "model/LanguageManager.h"
#include "ui/Divider.h"
#include "ui/Labels.h"
#include "ui/SymbolGlyphs.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tovella {

WhatsNewView::WhatsNewView(VersionInfo versionInfo, std::function<void()> onDismiss,
    LanguageManager *languageManager, QWidget *parent)
    : QWidget(parent)
    , m_versionInfo(std::move(versionInfo))
    , m_onDismiss(std::move(onDismiss))
{
    setFixedSize(viewSize);
    const QColor accent = palette().color(QPalette::Highlight);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QVBoxLayout;
    header->setSpacing(8);
    header->setContentsMargins(0, 24, 0, 20);
    auto *sparkles = new QLabel(this);
    sparkles->setPixmap(glyphSymbol(QStringLiteral("sparkles"), 40, accent, devicePixelRatioF()));
    sparkles->setAlignment(Qt::AlignCenter);
    m_heading = plainLabel(this, 5, true, false);
    m_heading->setAlignment(Qt::AlignCenter);
    m_version = plainLabel(this, -1, false, true);
    m_version->setAlignment(Qt::AlignCenter);
    header->addWidget(sparkles);
    header->addWidget(m_heading);
    header->addWidget(m_version);
    column->addLayout(header);
    column->addWidget(divider(this, Divider::sunken));

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the list follow the width of the viewport, so long descriptions wrap instead of running
    // out of sight, as there is no horizontal scroll bar.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *list = new QWidget(scroll);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(20, 20, 20, 20);
    rows->setSpacing(16);
    // Reads the member, because the parameter has already been moved from.
    for (const ReleaseNote &note : m_versionInfo.notes) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        auto *icon = new QLabel(list);
        icon->setPixmap(glyphSymbol(note.icon, 20, accent, devicePixelRatioF()));
        // A fixed width keeps all titles starting at the same x, whatever the glyph's own width.
        icon->setFixedWidth(28);
        icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto *title = plainLabel(list, 0, true, false);
        auto *description = plainLabel(list, 0, false, true);
        description->setWordWrap(true);
        texts->addWidget(title);
        texts->addWidget(description);
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addLayout(texts, 1);
        rows->addLayout(row);
        // Appended once per note, so index i here belongs to note i; retranslate() depends on
        // that.
        m_noteTexts.append(qMakePair(title, description));
    }
    // Takes up spare height, so a short list stays at the top instead of spreading out.
    rows->addStretch();
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    column->addWidget(divider(this, Divider::sunken));

    m_continue = new QPushButton(this);
    m_continue->setDefault(true);
    m_continue->setMinimumHeight(32);
    auto *footer = new QVBoxLayout;
    footer->setContentsMargins(20, 20, 20, 20);
    footer->addWidget(m_continue);
    column->addLayout(footer);
    connect(m_continue, &QPushButton::clicked, this, [this] {
        // An empty callback is allowed, and the click then does nothing. The view does not close
        // itself.
        if (m_onDismiss)
            m_onDismiss();
    });

    // Comes last because the callback writes to the labels and the button, which must exist by
    // then. Without a chosen locale the system's is used.
    new LanguageEnvironmentModifier(languageManager, this, [this](const std::optional<QLocale> &locale) {
        setLocale(locale.value_or(QLocale::system()));
        retranslate();
    });
}

void WhatsNewView::retranslate()
{
    m_heading->setText(tr("What's New"));
    m_version->setText(tr("Version %1").arg(m_versionInfo.version));
    for (qsizetype i = 0; i < m_noteTexts.size(); ++i) {
        const ReleaseNote &note = m_versionInfo.notes.at(i);
        // The context must be the one the table's texts were marked with, not this class's own as
        // used by tr(). A text with no translation comes back as its English source.
        m_noteTexts[i].first->setText(QCoreApplication::translate("WhatsNewManager", note.title));
        m_noteTexts[i].second->setText(QCoreApplication::translate("WhatsNewManager", note.description));
    }
    m_continue->setText(tr("Continue"));
}

} // namespace tovella
