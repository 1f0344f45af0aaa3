// "Marker Properties": name and position of a new marker (from the chart) or of one in the table.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace corvane {

class LangTexts;
class NavObjects;
class PositionFields;
class Prompter;

class TfrmMarkProperties final : public QDialog {
    Q_OBJECT
public:
    TfrmMarkProperties(NavObjects& nav, Prompter& prompter, const LangTexts& texts, QWidget* parent = nullptr);

    // Edit state 1: a new marker proposed at a chart point; shown without blocking.
    void openForAdd(const QString& name, double lon, double lat);
    // Edit state 2: a marker of the table; shown modally. False for an index outside the table.
    bool openForEdit(int index);

    void retranslate();
    QLineEdit* lblEdtMarkName() const { return name_; }
    PositionFields* latitude() const { return lat_; }
    PositionFields* longitude() const { return lon_; }
    QPushButton* spBtnMarkOk() const { return ok_; }
    QPushButton* spBtnMarkCancel() const { return cancel_; }
    QPushButton* spBtnMarkManager() const { return manager_; }

    void spBtnMarkOkClick();

Q_SIGNALS:
    void changed();            // the table or the pending marker changed: redraw the layer
    void managerRequested();   // "Marker Manager": open the navigation manager on the marker page

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    NavObjects& nav_;
    Prompter& prompter_;
    const LangTexts& texts_;
    int editIndex_ = -1;
    QLineEdit* name_;
    PositionFields* lat_;
    PositionFields* lon_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* manager_;
};

}  // namespace corvane
