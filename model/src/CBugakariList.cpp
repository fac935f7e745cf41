/*
 * Holds the twelve band tables read from the DB01 file, one CBugakariData per section, and a
 * cursor over them. LoadFromFile adds the tables in the order of its section array. Select maps
 * the DID flag, material type and haul kind to a section name and moves the cursor to the first
 * table with that name. GetValue and GetBandText ask the current table, and give the no-band
 * results when the cursor stands at the end.
 */
#include "model/CBugakariList.h"

#include "model/SharedConstants.h"
#include "model/TableFiles.h"
#include "platform/TMemIniFile.h"
#include "platform/TStringList.h"

CBugakariList::~CBugakariList() {
    Clear();
}

void CBugakariList::LoadFromFile() {
    const AnsiString* sections[] = {
        &SECTION_BAND_CHOKUSETSU10T_DIDNASHI,
        &SECTION_BAND_CHOKUSETSU10T_DIDARI,
        &SECTION_BAND_10T_DIDNASHI,
        &SECTION_BAND_10T_DIDARI,
        &SECTION_BAND_4T_DIDNASHI,
        &SECTION_BAND_4T_DIDARI,
        &SECTION_BAND_2T_DIDNASHI_KIKAI,
        &SECTION_BAND_2T_DIDARI_KIKAI,
        &SECTION_BAND_2T_DIDNASHI_JINRIKI,
        &SECTION_BAND_2T_DIDARI_JINRIKI,
        &SECTION_BAND_SESSAKU10T_DIDNASHI,
        &SECTION_BAND_SESSAKU10T_DIDARI,
    };
    // The band file is found and read once for all twelve tables; a missing file has no
    // sections, so every table is one without bands.
    const AnsiString path = FindTableFile(CODE_DB01);
    std::unique_ptr<TMemIniFile> file;
    if (!path.IsEmpty()) {
        file = std::make_unique<TMemIniFile>(path);
    }
    for (const AnsiString* section : sections) {
        TStringList lines;
        if (file) {
            file->ReadSectionValues(*section, lines);
        }
        // Each table keeps its section name even when its section gave no lines, so Select can
        // still find it. Such a table has no lower bounds, so each lookup falls to the no-band
        // results.
        tables_.push_back(std::make_unique<CBugakariData>(*section, lines));
    }
}

void CBugakariList::Clear() {
    tables_.clear();
    cursor_ = 0;
}

// At the end, Next gives false and leaves the cursor where it is.
bool CBugakariList::Next() {
    if (IsEnd()) {
        return false;
    }
    ++cursor_;
    return true;
}

AnsiString CBugakariList::GetSectionName(bool didSection, int materialType, int haulKind) {
    // The cast turns a negative haul kind into a large value, so it reaches the default case like
    // any unlisted kind, and the name is empty.
    const unsigned kind = static_cast<unsigned>(haulKind);
    auto pick = [didSection](const AnsiString& with, const AnsiString& without) {
        return didSection ? with : without;
    };
    if (materialType == 0 || materialType == 1) {
        switch (kind) {
        case 0:
            return pick(SECTION_BAND_10T_DIDARI, SECTION_BAND_10T_DIDNASHI);
        case 1:
            return pick(SECTION_BAND_4T_DIDARI, SECTION_BAND_4T_DIDNASHI);
        case 2:
            return pick(SECTION_BAND_2T_DIDARI_KIKAI, SECTION_BAND_2T_DIDNASHI_KIKAI);
        case 3:
            return pick(SECTION_BAND_2T_DIDARI_JINRIKI, SECTION_BAND_2T_DIDNASHI_JINRIKI);
        default:
            return AnsiString();
        }
    }
    // For material type 2, kind 3 goes to the CHOKUSETSU10T sections rather than the JINRIKI ones,
    // and kind 4 adds the SESSAKU10T sections.
    if (materialType == 2) {
        switch (kind) {
        case 0:
            return pick(SECTION_BAND_10T_DIDARI, SECTION_BAND_10T_DIDNASHI);
        case 1:
            return pick(SECTION_BAND_4T_DIDARI, SECTION_BAND_4T_DIDNASHI);
        case 2:
            return pick(SECTION_BAND_2T_DIDARI_KIKAI, SECTION_BAND_2T_DIDNASHI_KIKAI);
        case 3:
            return pick(SECTION_BAND_CHOKUSETSU10T_DIDARI, SECTION_BAND_CHOKUSETSU10T_DIDNASHI);
        case 4:
            return pick(SECTION_BAND_SESSAKU10T_DIDARI, SECTION_BAND_SESSAKU10T_DIDNASHI);
        default:
            return AnsiString();
        }
    }
    return AnsiString();
}

bool CBugakariList::Select(bool didSection, int materialType, int haulKind) {
    const AnsiString name = GetSectionName(didSection, materialType, haulKind);
    // When no table carries the name, the loop leaves the cursor at the end. GetCurrent then gives
    // null and both lookups fall back to the no-band results.
    for (cursor_ = 0; cursor_ < tables_.size(); ++cursor_) {
        if (tables_[cursor_]->GetSectionName() == name) {
            return true;
        }
    }
    return false;
}

const CBugakariData* CBugakariList::GetCurrent() const {
    return IsEnd() ? nullptr : tables_[cursor_].get();
}

double CBugakariList::GetValue(double km) const {
    if (const CBugakariData* table = GetCurrent()) {
        return table->GetValue(km);
    }
    // With no current table, a distance over 60 km gives 99999 and any other distance 0, as
    // CBugakariData::ValueWithoutBands decides.
    return CBugakariData::ValueWithoutBands(km);
}

AnsiString CBugakariList::GetBandText(double km) const {
    if (const CBugakariData* table = GetCurrent()) {
        return table->GetBandText(km);
    }
    return CBugakariData::BandTextWithoutBands(km);
}
