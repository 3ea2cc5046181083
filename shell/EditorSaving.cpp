// The level editor's saving: where a level may go, the dialog that asks, and the save itself.
#include "shell/EditorPane.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>

#include <map>

#include "records/TextEncoding.h"
#include "records/WholeFile.h"

// Refuses a draft that fails CheckSave before touching anything, so a refused save leaves the
// draft's title and author as they were. Only a new collection goes to the given path; Replace and
// Append write back into the collection the level came from, at source.path.
SaveResult EditorPane::Save(SavePlace place, const QString& path, const QString& title, const QString& author) {
    SaveResult result;
    const SaveCheck check = draft->CheckSave();
    if (check.problem != SaveProblem::None) {
        result.message = QStringLiteral("The level cannot be saved yet.\n%1").arg(SaveProblemText(check)).toStdString();
        return result;
    }
    draft->title = title.toStdString();
    draft->author = author.toStdString();
    const LevelToSave text{draft->Rows(), title.toStdString(), author.toStdString()};
    // For Replace and Append, path is ignored and may be empty.
    QString target = place == SavePlace::NewCollection ? path : source.path;
    // The records library takes the file name in the system's bytes, not as a QString.
    const std::string file = QFile::encodeName(target).toStdString();
    // Pasted text is only written out when the level has a number, so Replace has a level to
    // overwrite in the fresh copy.
    if (place == SavePlace::NewCollection && !source.pastedText.empty() && source.level > 0) {
        // A pasted collection is saved whole, with the edited level in its place.
        if (const FileResult written = WriteWholeFile(file, source.pastedText); !written.Ok()) {
            result.message = "The collection was not saved.\n" + DescribeFileResult(written);
            return result;
        }
        // The stamp is read from the file just written, because source.stamp was taken before this
        // file existed.
        result = SaveLevelInCollection(file, SavePlace::Replace, source.level, StampOf(file), text);
    } else {
        // source.stamp is the one the last SavedAt recorded, passed with the level number so the
        // collection is addressed as it was then.
        result = SaveLevelInCollection(file, place, source.level, source.stamp, text);
    }
    // Only a successful save moves source and the saved revision; a failed one leaves the editor
    // pointing where it was.
    if (result.saved) SavedAt(target, result, author);
    return result;
}

SaveResult EditorPane::SaveToMyLevels(const QString& title, const QString& author) {
    SaveResult result;
    const SaveCheck check = draft->CheckSave();
    if (check.problem != SaveProblem::None) {
        result.message = QStringLiteral("The level cannot be saved yet.\n%1").arg(SaveProblemText(check)).toStdString();
        return result;
    }
    // An empty myLevels means SetPlayersPlaces was never given a folder, and this choice is also
    // left out of Offer.
    if (myLevels.isEmpty()) {
        result.message = "There is no data folder to keep your levels in.";
        return result;
    }
    draft->title = title.toStdString();
    draft->author = author.toStdString();
    const LevelToSave text{draft->Rows(), title.toStdString(), author.toStdString()};
    const std::string file = QFile::encodeName(myLevels).toStdString();
    // The folder is made first so that a first save into a data folder that does not exist yet can
    // succeed.
    QDir().mkpath(QFileInfo(myLevels).absolutePath());
    const bool exists = QFileInfo::exists(myLevels);
    // The first save makes the file as a new collection; each later one appends to it. The level
    // number 0 and a stamp read from the file now are passed, because source describes the level's
    // own collection and not this file.
    result = SaveLevelInCollection(file, exists ? SavePlace::Append : SavePlace::NewCollection, 0, StampOf(file), text);
    if (result.saved) SavedAt(myLevels, result, author);
    return result;
}

void EditorPane::SavedAt(const QString& target, const SaveResult& result, const QString& author) {
    // From here on the level belongs to the file just written: Replace and Append in Offer address
    // it, and its pasted text is dropped.
    source = {target, result.level, result.stamp, {}, true};
    // Records the draft's revision so the draft counts as unchanged until it is edited again.
    savedRevision = draft->Revision();
    ForgetKept();
    // An empty author is neither remembered nor reported, so a blank field does not wipe the
    // author offered next time.
    if (!author.isEmpty()) lastAuthor = author;
    if (onAuthorUsed && !author.isEmpty()) onAuthorUsed(author);
    if (onSaved) onSaved(target, result.level);
}

void EditorPane::SetPlayersPlaces(const QString& myLevelsPath, const QString& author) {
    myLevels = myLevelsPath;
    lastAuthor = author;
}

// Targets go in a fixed order and the first becomes the default: for level 3 of the player's own
// file, Replace; for a game collection with a levels file set, MyLevels. NewCollection is always
// pushed, so front() always exists.
SaveOffer EditorPane::Offer() const {
    SaveOffer offer;
    // The game's own collections are never where a level goes by default: installed, they cannot be
    // written, and the player's levels belong in the player's folder.
    const bool own = source.players && !source.path.isEmpty();
    if (own && source.level > 0) offer.targets.push_back(SaveTarget::Replace);
    if (own) offer.targets.push_back(SaveTarget::Append);
    // Absolute paths are compared so the levels file is not offered a second time when it is the
    // collection being edited.
    if (!myLevels.isEmpty() && QFileInfo(myLevels).absoluteFilePath() != QFileInfo(source.path).absoluteFilePath())
        offer.targets.push_back(SaveTarget::MyLevels);
    offer.targets.push_back(SaveTarget::NewCollection);
    offer.chosen = offer.targets.front();
    // A level of the player's own keeps its author; any other starts from the author of the player's last
    // save, never from the game's team.
    offer.author = own ? QString::fromStdString(ToUtf8(draft->author)) : lastAuthor;
    // The starting folder of the file dialog for a new collection.
    offer.folder = own ? QFileInfo(source.path).absolutePath()
                       : (myLevels.isEmpty() ? QDir::homePath() : QFileInfo(myLevels).absolutePath());
    return offer;
}

void EditorPane::RunSaveDialog() {
    // All radio buttons share the dialog as parent, so Qt makes them one exclusive group.
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Save level"));
    auto* form = new QFormLayout(&dialog);
    const SaveOffer offer = Offer();
    const QString file = QFileInfo(source.path).fileName();
    std::map<SaveTarget, QRadioButton*> choices;
    for (const SaveTarget target : offer.targets) {
        QString words;
        switch (target) {
        // Replace names the level number and the file name, such as level 3 of mine.fvs.
        case SaveTarget::Replace: words = QStringLiteral("Replace level %1 of %2").arg(source.level).arg(file); break;
        case SaveTarget::Append: words = QStringLiteral("Add it at the end of %1").arg(file); break;
        case SaveTarget::MyLevels:
            words = QStringLiteral("Add it to your own levels (%1)").arg(QFileInfo(myLevels).fileName());
            break;
        case SaveTarget::NewCollection: words = QStringLiteral("Save it as a new collection..."); break;
        }
        auto* button = new QRadioButton(words, &dialog);
        if (target == SaveTarget::MyLevels) button->setToolTip(QDir::toNativeSeparators(myLevels));
        button->setChecked(target == offer.chosen);
        choices[target] = button;
        form->addRow(button);
    }
    // The title starts from the draft's stored text, turned into UTF-8; the author starts from the
    // offer.
    auto* title = new QLineEdit(QString::fromStdString(ToUtf8(draft->title)), &dialog);
    auto* author = new QLineEdit(offer.author, &dialog);
    form->addRow(QStringLiteral("&Title:"), title);
    form->addRow(QStringLiteral("&Author:"), author);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Cancel or closing the dialog saves nothing.
    if (dialog.exec() != QDialog::Accepted) return;

    // Starts from the offered default and takes whichever button is checked.
    SaveTarget target = offer.chosen;
    for (const auto& [which, button] : choices)
        if (button->isChecked()) target = which;
    SaveResult result;
    if (target == SaveTarget::MyLevels) {
        result = SaveToMyLevels(title->text(), author->text());
    } else {
        // MyLevels is handled above, so anything left that is not Replace or Append is a new
        // collection.
        const SavePlace place = target == SaveTarget::Replace  ? SavePlace::Replace
                                : target == SaveTarget::Append ? SavePlace::Append
                                                               : SavePlace::NewCollection;
        QString path;
        if (place == SavePlace::NewCollection) {
            path = QFileDialog::getSaveFileName(this, QStringLiteral("New collection"), offer.folder,
                                                QStringLiteral("Favagon collections (*.fvs)"));
            // A cancelled file dialog gives an empty path, and nothing is saved.
            if (path.isEmpty()) return;
            // A name without a suffix gets .fvs: mine becomes mine.fvs, while mine.txt is kept as
            // typed.
            if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".fvs");
        }
        result = Save(place, path, title->text(), author->text());
    }
    // Only a failure is reported here; on success, SavedAt has already called onSaved.
    if (!result.saved) QMessageBox::warning(this, QStringLiteral("Save level"), QString::fromStdString(result.message));
}
