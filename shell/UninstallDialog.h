// The Uninstall confirmation: OK removes the program's settings, Cancel (the default) keeps them.
#pragma once

#include <QDialog>
#include <QString>

#include <map>

class UninstallDialog : public QDialog {
    Q_OBJECT

public:
    explicit UninstallDialog(QWidget* parent = nullptr);

    // The four lines of the centred text, joined by line breaks.
    static QString Text();

    // The control with this dialog id (1 OK, 2 Cancel), or null.
    QWidget* Control(int id) const;

private:
    std::map<int, QWidget*> controls;
};
