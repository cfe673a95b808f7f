// The volumetric activity window "Activité Volumique": a period inside the loaded
// measurements, and for each radon channel drawn as a concentration in chart windows 1 to 3
// its mean over the period and the probe's detection limit ("Sd"). The points that enter a
// mean are highlighted on their chart while the window is open.
#pragma once

#include "base/session.h"

#include <QWidget>

#include <array>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace talvex {

class ChartArea;

class TForm_Activite : public QWidget {
    Q_OBJECT
public:
    // `mainWindow` is disabled while this window is shown.
    TForm_Activite(Session& session, ChartArea& charts, QWidget* mainWindow);

    // Opening from the menu: no cursor, the fields set to the activity period, the window
    // shown and the main window disabled.
    void ActiviteVolumiqueClick();

    void Date_Debut_AvChange();
    void Date_Fin_AvChange();
    void ApplyButtonClick();
    void CloseButtonClick() { close(); }

    QDateEdit* Date_Debut_Av = nullptr;
    QTimeEdit* Heure_debut_Av = nullptr;
    QDateEdit* Date_Fin_Av = nullptr;
    QTimeEdit* Heure_Fin_Av = nullptr;
    QLineEdit* Nombre_Heures = nullptr;
    std::array<QLineEdit*, 3> Moyenne_Edit{};
    std::array<QLineEdit*, 3> Seuil_Edit{};
    // Shown when the applied period holds zero points that stand for the lines of a
    // numbering break: the means count them as measures of 0.
    QLabel* ZeroPointsNote = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* ApplyButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void retranslate();
    void FormShow();
    void clearResults();
    // "Appliquer" without the charts' redrawing, which follows every outcome.
    void applyPeriod();
    void hideHighlights();
    // The period fields in whole seconds, and writing one pair of fields.
    long long readStart() const;
    long long readEnd() const;
    void writeStart(long long seconds);
    void writeEnd(long long seconds);
    void showLength(long long seconds);

    Session& session_;
    ChartArea& charts_;
    QWidget* mainWindow_;
    QGroupBox* periodBox_ = nullptr;
    std::array<QGroupBox*, 3> channelBoxes_{};
    QLabel* debutLabel_ = nullptr;
    QLabel* finLabel_ = nullptr;
    QLabel* lengthLabel_ = nullptr;
    QLabel* meanLabel_ = nullptr;
    QLabel* limitLabel_ = nullptr;
};

} // namespace talvex
