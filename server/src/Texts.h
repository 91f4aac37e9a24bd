// The texts the server sends to players (Turkish in plain ASCII) and the few it logs.
#pragma once

namespace Match3::Server::Texts {

// Wording for refusals and failures; the account action tests compare a reply's error with these
// constants, so changing a text here changes what both sides use. Being inline constexpr, they can
// stand in a header included by several source files and still be one object each. A limit named
// in a text is typed in, not computed, so a rule and its text have to be changed together.
inline constexpr const char* UnknownRequest = "Bilinmeyen istek.";
inline constexpr const char* BadBody = "Istek okunamadi.";
inline constexpr const char* BodyTooLarge = "Istek cok buyuk.";
inline constexpr const char* SessionInvalid = "Oturum gecersiz. Cikis yapip yeniden giris yap.";
inline constexpr const char* ServerError = "Sunucu hatasi. Ayni islemi yeniden deneyebilirsin.";
inline constexpr const char* ServerBusy = "Sunucu mesgul. Biraz sonra tekrar dene.";
inline constexpr const char* TooManyAttempts = "Cok fazla deneme. Biraz sonra tekrar dene.";

inline constexpr const char* RegisterRules = "Ad: 3-20 harf/rakam. Sifre: en az 10 karakter.";
inline constexpr const char* NameTaken = "Bu kullanici adi alinmis.";
inline constexpr const char* BadCredentials = "Kullanici adi veya sifre hatali.";

inline constexpr const char* BadActionId = "Gecersiz islem kimligi.";
inline constexpr const char* UnknownAction = "Bilinmeyen islem.";
// Sent with 422 when an id already kept for one action arrives with another, as when the id of a
// rocket purchase is used to buy a bomb.
inline constexpr const char* IdReused = "Bu islem kimligi baska bir islem icin kullanildi.";
inline constexpr const char* NoLives = "Can kalmadi. Yenilenmesini bekleyebilir veya elmas kullanabilirsin.";
inline constexpr const char* NoOpenLevel = "Acik bolum yok.";
inline constexpr const char* WinUnverified = "Bolum sonucu dogrulanamadi.";
// One text for two refusals: lives already full, and too few diamonds to pay for the refill.
inline constexpr const char* RefillRefused = "Canlar zaten dolu veya elmas yetersiz.";
inline constexpr const char* NotEnoughDiamonds = "Elmas yetersiz.";
// Answers a booster purchase; NotEnoughDiamonds above answers the purchase of five moves.
inline constexpr const char* BoosterTooExpensive = "Yeterli elmas yok.";
inline constexpr const char* NoBooster = "Guclendirici yok.";
inline constexpr const char* DailyTaken = "Bugunun hediyesi zaten alindi.";
inline constexpr const char* NoChest = "Yeni sandik icin 5 bolum tamamla.";
inline constexpr const char* NeedStars = "3 yildiz gerekiyor.";

inline constexpr const char* LeaveClanFirst = "Once klandan ayril.";
inline constexpr const char* ClanNameRules = "Klan adi 3-24 harf/rakam olmali.";
inline constexpr const char* ClanNameTaken = "Bu klan adi alinmis.";
inline constexpr const char* ClanNotFound = "Klan bulunamadi.";
inline constexpr const char* ClanFull = "Klan dolu.";
inline constexpr const char* NoClan = "Klanin yok.";
inline constexpr const char* ClanScoreLow = "Klan puani yetersiz.";
inline constexpr const char* ContributeFirst = "Odul almak icin en az 1 bolumle katki yap.";
inline constexpr const char* ChestClaimed = "Bu sandik zaten alindi.";

}  // namespace Match3::Server::Texts
