/*
 * Chooses the text shown for a setting by looking the Japanese text up in a fixed list of pairs.
 * The Japanese text is itself the key, so nothing but the text and the UI language is needed, and
 * a text without a pair comes back unchanged.
 */
#include "dialogs/toolbox/SettingLabels.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr uint16_t kJapaneseLanguage = 1041;

// Labels and choices share one list. A key must match its text in SettingTable.cpp character for
// character, full-width brackets included: a label reworded there alone would stay Japanese in an
// English UI.
constexpr std::pair<const char16_t*, const char16_t*> kEnglishLabels[] = {
    {u"表示設定", u"view mode"},
    {u"メインカメラ", u"main camera"},
    {u"サブカメラ", u"sub camera"},
    {u"640×360(SD)", u"640×360(SD)"},
    {u"サブカメラのみ", u"sub camera only"},
    {u"録画画素数", u"recording quality"},
    {u"1280×720(HD)", u"1280×720(HD)"},
    {u"フレームレート", u"frame rate"},
    {u"LOCK感度設定（X軸レベル）", u"LOCK sensitivity(X:left/right)"},
    {u"LOCK感度設定（Y軸レベル）", u"LOCK sensitivity(Y:forward/backward)"},
    {u"LOCK感度設定（Z軸レベル）", u"LOCK sensitivity(Z:upper/lower)"},
    {u"ドライブアシスト感度設定（アクセル）", u"Drive Assist sensitivity(aceleration)"},
    {u"ドライブアシスト感度設定（ブレーキ）", u"Drive Assist sensitivity(braking)"},
    {u"ドライブアシスト感度設定（ハンドル）", u"Drive Assist sensitivity(handling)"},
    {u"ドライブアシスト設定", u"Drive Assist"},
    {u"車種設定", u"vehicle type"},
    {u"普通車", u"standard"},
    {u"大型車", u"large"},
    {u"取付設定", u"attachment direction"},
    {u"前向き", u"forward"},
    {u"後向き", u"backward"},
    {u"音声設定", u"sound type"},
    {u"音声", u"voice"},
    {u"Beep音", u"Beep sound"},
    {u"操作音", u"operation sound"},
    {u"録音", u"sound recording"},
    {u"録画オートスタート", u"automatically start shooting"},
    {u"セキュリティモード", u"secure mode"},
    {u"ビデオ出力設定", u"video output type"},
    {u"50/60Hz切替", u"50/60Hz AC power supply"},
    {u"LOCK後録画継続時間", u"continue recording after lock trigger"},
    {u"5 秒", u"5 sec"},
    {u"10 秒", u"10 sec"},
    {u"15 秒", u"15 sec"},
    {u"言語", u"language"},
    {u"日本語", u"Japanese"},
    {u"GPSタイムゾーン", u"GPS time zone setup"},
    {u"日付設定", u"date setup"},
    {u"時刻設定", u"time setup"},
    {u"LOCK値（X軸）", u"LOCK raw value(X)"},
    {u"LOCK値（Y軸）", u"LOCK raw value(Y)"},
    {u"LOCK値（Z軸）", u"LOCK raw value(Z)"},
    {u"値設定", u"raw value"},
    {u"付加情報", u"additional info"},
};

}  // namespace

std::u16string TranslateSettingLabel(const std::u16string& text, uint16_t uiLanguage)
{
    if (uiLanguage == kJapaneseLanguage)
        return text;
    // Compares contents, not pointers, and takes the first match. Choices such as "30 fps" or
    // "NTSC" have no pair and fall through as they are.
    const auto found = std::find_if(std::begin(kEnglishLabels), std::end(kEnglishLabels),
                                    [&text](const auto& pair) { return text == pair.first; });
    return found == std::end(kEnglishLabels) ? text : std::u16string(found->second);
}
