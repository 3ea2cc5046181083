// The About box: the program's name, version line and credits.
#pragma once

#include <QDialog>
#include <QString>

#include <map>

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);

    // Made once at construction and shown in static text 1007.
    QString versionLine;

    // The control with this dialog id (1 the OK button, 1007 the version line), or null.
    QWidget* Control(int id) const;

private:
    std::map<int, QWidget*> controls;
};
