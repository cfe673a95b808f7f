// The print window "Impression": the place comment printed at the head of the page. The
// comment is kept for the whole run and changes only when "Imprimer" is pressed.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace talvex {

class TForm_Print : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Print(QWidget* parent = nullptr);

    void PrintButtonClick();
    // The comment stored by the last "Imprimer".
    QString comment() const { return comment_; }

    QLineEdit* PrintTitleEdit = nullptr;
    QPushButton* PrintButton = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* prompt_ = nullptr;
    QString comment_;
};

} // namespace talvex
