// "Dangerous Targets": a non-modal list of the targets inside the CPA/TCPA limits (name or MMSI,
// CPA, TCPA, range, bearing), with Locate and Acknowledge. It never takes the keyboard from the
// window the operator works in.
#pragma once
#include <QDialog>

#include <cstdint>
#include <vector>

#include "DangerWatch.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace corvane {

class LangTexts;

class TfrmDangerousTargets final : public QDialog {
    Q_OBJECT
public:
    enum Column { colTarget = 0, colCpa, colTcpa, colRange, colBearing, kColumns };
    TfrmDangerousTargets(const LangTexts& texts, QWidget* parent = nullptr);
    void retranslate();
    // Rewrites the rows; the selected target stays selected while it is listed.
    void setTargets(const std::vector<DangerousTarget>& targets, bool waiting);
    std::uint32_t selectedMmsi() const;
    void selectMmsi(std::uint32_t mmsi);
    QTableWidget* grid() const { return grid_; }
    QPushButton* locateButton() const { return btnLocate_; }
    QPushButton* acknowledgeButton() const { return btnAcknowledge_; }
    QString cell(int row, int column) const;

Q_SIGNALS:
    void locateRequested(std::uint32_t mmsi);
    void acknowledged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitColumns();
    const LangTexts& texts_;
    QLabel* lblState_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QPushButton* btnLocate_ = nullptr;
    QPushButton* btnAcknowledge_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    std::vector<std::uint32_t> rows_;
    bool waiting_ = false;
    bool placed_ = false;
};

}  // namespace corvane
