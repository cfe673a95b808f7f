// The window that adds a device to the directory or changes one ("Ajout d'un élément",
// "Modification d'un élément"): name, telephone number and comment, 16 characters each.
// Also the helpers the two device lists share (the "Communications" dialog's and the
// modem window's).
#pragma once

#include "base/app_settings.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace talvex {

class TForm_DeviceList : public QDialog {
    Q_OBJECT
  public:
    // `owner` is the window disabled while this one is open (the "Communications" dialog).
    explicit TForm_DeviceList(QWidget* owner);

    // Add mode: three empty fields. Modify mode: the fields of device `index`.
    void openForAdd();
    void openForModify(int index, const Device& device);
    void retranslate();

    // OK: the device as typed, and the index it replaces (-1 when it is a new device).
    std::function<void(int index, const Device& device)> stored;

    void OKButtonClick();
    void CancelButtonClick() { close(); }

    QLineEdit* EditName = nullptr;
    QLineEdit* EditTel = nullptr;
    QLineEdit* EditComment = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

  protected:
    void changeEvent(QEvent* event) override;
    // Closed by OK, Annuler, the title bar or Escape: the owner is usable again.
    void hideEvent(QHideEvent* event) override;

  private:
    void open(const Device& device);

    QWidget* owner_;
    int index_ = -1;
    QLabel* nameLabel_ = nullptr;
    QLabel* telLabel_ = nullptr;
    QLabel* commentLabel_ = nullptr;
};

// A text of the profile files ("device.ini", ".rtc", "Talvex2.ini" keep Windows-1252) as
// shown, and back.
QString profileText(const std::string& bytes);
std::string profileBytes(const QString& text);

// The device a device list shows: its current entry when the text is that entry's, else
// the first entry with that text; -1 when the typed text names no device.
int selectedDevice(const QComboBox* list);

} // namespace talvex
