#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The playlist: full paths with a check mark, a now-playing mark and a band colour each. Whenever it
// holds anything its last entry is the end marker, so file counts are the entry count minus one.
//
// Must be used on the UI thread; the folder scan hands its batches over through appendFiltered().
class PlaylistModel final : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr quint32 kNoBand = 0xFFFFFFFF;
    static constexpr quint32 kBandDark = 0x0A0C0A; // #RRGGBB
    static constexpr quint32 kBandLight = 0x1E221E;

    struct Entry {
        QString text;
        bool checked = false;
        bool nowPlaying = false;
        quint32 band = kNoBand;
    };
    enum Role { NowPlayingRole = Qt::UserRole + 1, BandRole, EndMarkerRole };

    // Draws an integer uniformly from 0 to `bound` inclusive.
    using Random = std::function<int(int bound)>;

    explicit PlaylistModel(QObject* parent = nullptr);

    static const QString& endMarker();

    // QAbstractListModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;

    int count() const { return int(entries_.size()); }
    int fileCount() const { return qMax(0, count() - 1); }
    const Entry& entry(int i) const { return entries_.at(i); }
    const QString& text(int i) const { return entries_.at(i).text; }
    bool isChecked(int i) const { return entries_.at(i).checked; }
    bool isEndMarker(int i) const { return i >= 0 && i < count() && entries_.at(i).text == endMarker(); }
    int nowPlaying() const;
    const QList<Entry>& entries() const { return entries_; }

    // Appends in the given order, then refreshes.
    void addPaths(const QStringList& paths);
    // For a folder being added in batches: inserts the media files of `paths` before the end marker,
    // which gives the refresh's result without walking the whole list again. finishAdd() ends it.
    void appendFiltered(const QStringList& paths);
    void finishAdd();
    // Keeps media files only, then one end marker at the end, then album bands and counters.
    void refresh();
    // Album bands, the album list and the counters.
    void computeBands();

    // Replaces the whole list, as loading a playlist file does; runs album bands and counters.
    void setEntries(QList<Entry> entries);
    void clear();

    void setChecked(int i, bool checked);
    void setAllChecked(bool checked);
    // At most one entry carries the mark; -1 clears it.
    void setNowPlaying(int i);

    // Shuffles the entries with their check and now-playing marks (and the selection, through the
    // persistent indexes); bands stay at their rows.
    void randomize(const Random& random);
    // Every listed row except the end marker.
    void removeRowsAt(QList<int> rows);
    void removeChecked(bool checked);
    // Removes every entry except the end marker for which `exists` says false; returns how many.
    int removeMissing(const std::function<bool(const QString&)>& exists);
    // Moves entry `from` to index `to` (counted after its removal). Refused (false) for the end marker,
    // and for a drop on or below the last row (`to` < 0 means below the rows).
    bool moveEntry(int from, int to);

    // First entry from `start` towards `step` (+1 or -1) whose text holds `needle` (letter case
    // ignored), or -1.
    int find(const QString& needle, int start, int step) const;
    int findAlbum(const QString& album) const;

    const QStringList& albums() const { return albums_; }
    int albumCount() const { return int(albums_.size()); }
    QString countersText() const { return countersText_; }
    // The captions of the counters label, for another interface language.

    // The folder name of the entry's path (empty for the root and for texts without a folder).
    static QStringView albumOf(QStringView text);

    // A playlist file holds each path as one line of text. A path holding a line break would become two
    // lines; one whose name is not valid text comes here with replacement characters and would no
    // longer name its file. Such paths are refused.
    enum class Refusal { None, LineBreak, NotText };
    static Refusal refusalOf(QStringView path);
    static bool isStorable(QStringView path) { return refusalOf(path) == Refusal::None; }

Q_SIGNALS:
    void countersChanged();
    // Paths an add left out because a playlist file cannot hold them (see refusalOf()).
    void pathsRefused(const QStringList& paths);

private:
    void removeWhere(const std::function<bool(int, const Entry&)>& remove);
    void emitAllChanged(int role);
    void updateCountersText();

    QList<Entry> entries_;
    QStringList albums_;
    QString countersText_;
    // True when every entry but the last is a media file and the last is the end marker (or the list is
    // empty): then an add only has to insert before the marker.
    bool clean_ = true;
};
