#pragma once

#include "core/textfile.h"

#include <QString>

// `Notes.txt` and its backup `NotesBak.txt` in the program folder: UTF-16LE with BOM and CR LF on disk,
// the document's text with "\n" between lines in memory.
namespace NotesFile {

QString notesPath(const QString& programFolder);
QString backupPath(const QString& programFolder);
// A name beside the notes that is not taken yet, for notes that could not be written to `Notes.txt`:
// "Notes (unsaved).txt", then "Notes (unsaved 2).txt" and so on.
QString rescuePath(const QString& programFolder);

TextFile::ReadResult read(const QString& path);

// Atomic; on failure the old file stays and *error says why.
bool write(const QString& path, const QString& text, QString* error);

} // namespace NotesFile
