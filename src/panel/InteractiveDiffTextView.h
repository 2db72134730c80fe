#pragma once

#include "WordDiff.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

namespace tovella {

class CorrectionUnit;

// The word comparison of a selection and its corrected text, wrapped like
// running text: unchanged words plain, each correction as its struck-out
// original words followed by its new words. Hovering a correction that adds
// words offers "Keep original" (and "Add to dictionary" when it also removed
// words). The comparison is computed once per pair of texts and reused while
// the pointer moves.
class InteractiveDiffTextView : public QWidget
{
    Q_OBJECT
public:
    using Handler = std::function<void(const GrammarCorrection &)>;

    InteractiveDiffTextView(Handler onRevert, Handler onAddToDictionary, QColor deletedColor,
        QColor insertedColor, QWidget *parent = nullptr);
    ~InteractiveDiffTextView() override;

    // Recomputes the comparison only when either text changed.
    void setTexts(const QString &originalText, const QString &rewrittenText);
    QString originalText() const { return m_originalText; }
    QString rewrittenText() const { return m_rewrittenText; }

    const QList<DisplayItem> &items() const { return m_items; }
    QSet<QString> revertedCorrections() const { return m_reverted; }
    std::optional<QString> hoveredCorrectionId() const { return m_hovered; }
    // The drawn unit of a correction, for pointer tests.
    QWidget *correctionWidget(const QString &correctionId) const;
    // The floating bar of buttons, while one shows.
    QWidget *controls() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

private:
    friend class CorrectionUnit;
    void rebuild();
    void pointerEntered(const DisplayItem &item);
    void pointerLeft(const DisplayItem &item);
    void choose(const GrammarCorrection &correction, bool addToDictionary);
    void updateControls();
    void placeControls();
    void dropControls();
    bool pointerOnControls() const;
    bool showsControls(const DisplayItem &item) const;

    Handler m_onRevert;
    Handler m_onAddToDictionary;
    QColor m_deletedColor;
    QColor m_insertedColor;
    QString m_originalText;
    QString m_rewrittenText;
    bool m_computed = false;
    QList<DisplayItem> m_items;
    QList<QPointer<CorrectionUnit>> m_units;
    QPointer<CorrectionUnit> m_controlsUnit;
    QSet<QString> m_reverted;
    std::optional<QString> m_hovered;
    QPointer<QWidget> m_controls;
};

} // namespace tovella
