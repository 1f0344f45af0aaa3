// A one-line text field that never widens its panel: a text longer than the room is cut with an
// ellipsis, and the whole text is in the tooltip.
#pragma once
#include <QString>
#include <QWidget>

namespace corvane {

class ElidedLabel final : public QWidget {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }          // the whole text
    QString shownText() const;                      // what the field draws at its width
    bool elided() const { return shownText() != text_; }

    // The field is never narrower than this text (a typical value), whatever it holds.
    void setMinimumText(const QString& text);

    QSize sizeHint() const override;   // as the minimum: never from the text
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateToolTip();
    QString text_;
    QString minimumText_;
};

}  // namespace corvane
