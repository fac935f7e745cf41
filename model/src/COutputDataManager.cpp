/*
 * Gathers the loaded tables for one output run: the CDTTankaData tables, the band list, three
 * CSyobunjoList lists (one per material type 0-2) and the package data. Once a condition is set,
 * it walks the current list and gives each site's distance, direction and transport cost. LoadData
 * comes first and returns the error lines of the tables that failed. SetCondition fixes the unit
 * price, band table, current list, volume factor, rounding digits and divisor. SetSiteCoordinates
 * sets the work site. CalcDistance must run for a site before GetDirection, which reads the
 * offsets it stores.
 */
#include "model/COutputDataManager.h"

#include "model/CompassDirection.h"
#include "model/LoadErrorLine.h"
#include "model/PriceConversion.h"
#include "model/SharedConstants.h"
#include "model/TableFiles.h"
#include "platform/Conversions.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"

#include <cmath>
#include <optional>
#include <string>

namespace {

// A data file passes its check when it was found, can be read as lines and holds one at least:
// when it can be read and holds a byte, since every byte belongs to a line.
bool HasLines(const AnsiString& path) {
    // An empty path means FindTableFile found no table for the code.
    if (path.IsEmpty()) {
        return false;
    }
    const std::optional<std::string> bytes = fs932::ReadFileBytes(path);
    return bytes && !bytes->empty();
}

// Checks the data file with `code` and runs its loader when it passed; adds the file's error
// line when the check failed or the loader raised an error. True when both went well.
template <typename Load> bool CheckAndLoad(const AnsiString& code, AnsiString& errors, Load load) {
    const AnsiString path = FindTableFile(code);
    bool passed = HasLines(path);
    if (passed) {
        try {
            // Only errors derived from Exception become an error line; any other error passes out
            // of LoadData.
            load(path);
        } catch (const Exception&) {
            passed = false;
        }
    }
    if (!passed) {
        errors += LoadErrorLine(path);
    }
    return passed;
}

} // namespace

AnsiString COutputDataManager::LoadData() {
    AnsiString errors = dtTankaData_.LoadFromFiles();
    // Whether the band list loaded is not kept: its failure only adds an error line, and
    // SetCondition still selects from the list.
    CheckAndLoad(CODE_DB01, errors, [this](const AnsiString&) { bugakariList_.LoadFromFile(); });
    // DT19 and DC01 have no loader here and are only checked. The three site lists read both
    // tables, and they load only when both checks passed.
    const bool fees = CheckAndLoad(CODE_DT19, errors, [](const AnsiString&) {});
    const bool coordinates = CheckAndLoad(CODE_DC01, errors, [](const AnsiString&) {});
    if (fees && coordinates) {
        // Errors raised here (not the readers' own messages) pass out to the caller.
        syobunjoList0_.LoadFromFile(0);
        syobunjoList1_.LoadFromFile(1);
        syobunjoList2_.LoadFromFile(2);
    }
    // The package data is checked and loaded whatever happened to the tables before it.
    CheckAndLoad(CODE_DSP2, errors,
                 [this](const AnsiString& path) { sekouPackageData_.LoadFromFile(path); });
    return errors;
}

void COutputDataManager::SetCondition(int area, bool didSection, int materialType, int haulKind) {
    // The unit price is computed here at once from the dump-truck tables, so LoadData must have
    // run first.
    dtTanka_ = dtTankaData_.GetDTTanka(area, materialType, haulKind);
    bugakariList_.Select(didSection, materialType, haulKind);
    // Material types outside 0-2 leave no current list. IsEnd is then true, Next gives false, and
    // the site getters raise EListError.
    switch (materialType) {
    case 0:
        currentList_ = &syobunjoList0_;
        break;
    case 1:
        currentList_ = &syobunjoList1_;
        break;
    case 2:
        currentList_ = &syobunjoList2_;
        break;
    default:
        currentList_ = nullptr;
        break;
    }
    if (currentList_) {
        // Each new condition moves the cursor back to the first site. This is needed because
        // loading leaves it at the end.
        currentList_->First();
    }
    SetVolumeFactor(materialType, haulKind);
    SetRoundingDigits(materialType, haulKind);
    SetUnitDivisor(materialType, haulKind);
}

// The factor multiplies the band value in GetTransportCost before that product is rounded to two
// decimals.
void COutputDataManager::SetVolumeFactor(int materialType, int haulKind) {
    if (materialType == 0) {
        volumeFactor_ = 1.37;
    } else if (materialType == 2 && haulKind == 4) {
        volumeFactor_ = 1.0;
    } else {
        volumeFactor_ = 1.3;
    }
}

namespace {

// -1 (tens) or -2 (hundreds) for the combination; 0 for a material type outside 0-2.
int RoundingDigitsOf(int materialType, int haulKind) {
    if (materialType == 0 || materialType == 1) {
        return haulKind >= 1 && haulKind <= 3 ? -1 : -2;
    }
    if (materialType == 2) {
        return haulKind == 1 || haulKind == 2 ? -1 : -2;
    }
    return 0;
}

} // namespace

void COutputDataManager::SetRoundingDigits(int materialType, int haulKind) {
    // A zero result (material type outside 0-2) keeps the digits of the previous condition.
    if (const int digits = RoundingDigitsOf(materialType, haulKind)) {
        roundingDigits_ = digits;
    }
}

void COutputDataManager::SetUnitDivisor(int materialType, int haulKind) {
    if (const int digits = RoundingDigitsOf(materialType, haulKind)) {
        // The divisor follows the rounding place: tens divide by 10 and hundreds by 100.
        // GetTransportCost gives 0 while the divisor is zero.
        unitDivisor_ = digits == -1 ? 10 : 100;
    }
}

bool COutputDataManager::SelectPackage(const AnsiString& key1, const AnsiString& key2) {
    return sekouPackageData_.SelectPackage(key1, key2);
}

bool COutputDataManager::SelectPackage(const AnsiString& key1, const AnsiString& key2,
                                       const AnsiString& key3) {
    return sekouPackageData_.SelectPackage(key1, key2, key3);
}

bool COutputDataManager::SelectPackage(const AnsiString& key1, const AnsiString& key2,
                                       const AnsiString& key3, const AnsiString& key4) {
    return sekouPackageData_.SelectPackage(key1, key2, key3, key4);
}

void COutputDataManager::SetAreaPrices(int area) {
    // The machine price row comes from the selected package, so a SelectPackage call must have
    // chosen one before this. The wage and fuel price follow the area.
    const int row = sekouPackageData_.GetDTIndex();
    sekouPackageData_.SetLocalPrice1(dtTankaData_.GetMachinePrice(row));
    sekouPackageData_.SetLocalPrice2(dtTankaData_.GetWage());
    sekouPackageData_.SetLocalPrice3(dtTankaData_.GetFuelPrice(area));
}

void COutputDataManager::SetSiteCoordinates(double latitude, double longitude, double x, double y) {
    // The numbers pass through their text form and are parsed back, so CalcDistance and the
    // latitude getters work with the value that the stored text shows.
    coordinates_.SetLatitude(FloatToStr(latitude));
    coordinates_.SetLongitude(FloatToStr(longitude));
    coordinates_.SetX(FloatToStr(x));
    coordinates_.SetY(FloatToStr(y));
    siteX_ = ParsedNumber(coordinates_.GetX());
    siteY_ = ParsedNumber(coordinates_.GetY());
}

bool COutputDataManager::IsEnd() const {
    // No current list counts as the end, so a loop over the sites then runs zero times.
    return currentList_ ? currentList_->IsEnd() : true;
}

bool COutputDataManager::Next() {
    return currentList_ ? currentList_->Next() : false;
}

const CSyobunjoData& COutputDataManager::CurrentSite() const {
    if (!currentList_) {
        // Without a current list, each site getter raises an index error at 0.
        throw EListError::IndexOutOfBounds(0);
    }
    return *currentList_->GetCurrent();
}

AnsiString COutputDataManager::GetSyobunjoName() const {
    return CurrentSite().GetName();
}

int COutputDataManager::GetSyobunjoDisposalCost() const {
    return CurrentSite().GetDisposalCost();
}

AnsiString COutputDataManager::GetSyobunjoUnit() const {
    return CurrentSite().GetUnit();
}

AnsiString COutputDataManager::GetSyobunjoSource() const {
    return CurrentSite().GetSource();
}

double COutputDataManager::GetSyobunjoX() const {
    return CurrentSite().GetX();
}

double COutputDataManager::GetSyobunjoY() const {
    return CurrentSite().GetY();
}

double COutputDataManager::CalcDistance() {
    const double workX = siteX_.Value();
    const double workY = siteY_.Value();
    const CSyobunjoData& site = CurrentSite();
    // The offsets are stored for GetDirection. They run from the site to the work site.
    dX_ = workX - site.GetX();
    dY_ = workY - site.GetY();
    // The distance is scaled by 0.001 and rounded half-up to one decimal. For example, offsets
    // 3000 and 4000 give 5000, and so 5.0.
    const double d = std::sqrt(dX_ * dX_ + dY_ * dY_) * 0.001;
    return myMath_.RoundHalfUp(d, 1);
}

AnsiString COutputDataManager::GetDirection() const {
    if (dX_ == 0.0 && dY_ == 0.0) {
        return AnsiString(); // a site at the work site itself lies in no direction
    }
    // atan2 with dX first measures the angle from the y axis toward the x axis; dX 1 and dY 1 give
    // 45 degrees. Because the offsets run from the site, the name is the direction of the work
    // site as seen from the site.
    return CompassDirectionName(myMath_.RadToDeg(std::atan2(dX_, dY_)));
}

int COutputDataManager::GetTransportCost(double km) const {
    const double value = bugakariList_.GetValue(km);
    // 99999 is the band list's value beyond the bands (over 60 km); such a distance gets no cost.
    if (value == 99999.0 || unitDivisor_ == 0) {
        return 0;
    }
    // Example with values that are already whole at each rounding place: band value 2.5 and factor
    // 1.3 give 3.25. A unit price of 10,000 gives 32,500, which stays 32,500 when rounded to
    // hundreds, and dividing by 100 gives 325.
    const double r = myMath_.RoundHalfUp(value * volumeFactor_, 2);
    const int c = TruncateToPrice(dtTanka_ * r);
    const int d = TruncateToPrice(myMath_.RoundUp(c, roundingDigits_));
    return d / unitDivisor_;
}

AnsiString COutputDataManager::GetCostChangeDistance(double km) const {
    return bugakariList_.GetBandText(km);
}

int COutputDataManager::GetPackageTransportCost(double km) const {
    return sekouPackageData_.GetTransportCost(km);
}

AnsiString COutputDataManager::GetPackageCostChangeDistance(double km) const {
    return sekouPackageData_.GetCostChangeDistance(km);
}

double COutputDataManager::GetSiteLatitude() const {
    // The text stored by SetSiteCoordinates is parsed again here, so the result is the number as
    // FloatToStr wrote it.
    return StrToFloat(coordinates_.GetLatitude());
}

double COutputDataManager::GetSiteLongitude() const {
    return StrToFloat(coordinates_.GetLongitude());
}

const CSyobunjoList& COutputDataManager::GetSyobunjoList(int materialType) const {
    switch (materialType) {
    case 0:
        return syobunjoList0_;
    case 1:
        return syobunjoList1_;
    case 2:
        return syobunjoList2_;
    default:
        // Any other material type raises an out-of-range index error carrying that type.
        throw EListError::IndexOutOfBounds(materialType);
    }
}
