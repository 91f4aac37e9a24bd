// The admin page's texts (Turkish in plain ASCII, like the game's).
#pragma once

namespace Match3::Server::AdminTexts {

// Holds the fixed wording of the admin page, refusals first and success messages after the gap, as
// inline constants that several source files can include without clashing.
inline constexpr const char* Title = "Mendrel Match Yonetim";
inline constexpr const char* SignInTitle = "Yonetici girisi";
inline constexpr const char* NotAdmin = "Bu hesabin yonetici yetkisi yok.";
inline constexpr const char* SessionEnded = "Oturum suresi doldu. Yeniden giris yap.";
inline constexpr const char* FormRefused = "Form gecersiz veya suresi doldu. Sayfayi yenileyip tekrar dene.";
inline constexpr const char* BadText = "Gecersiz karakterler var.";
inline constexpr const char* NotFound = "Hesap bulunamadi.";
inline constexpr const char* PageNotFound = "Sayfa bulunamadi.";
inline constexpr const char* BadAmount = "Miktar 0 disinda bir tam sayi olmali; bakiye en fazla 2147483647 olur.";
inline constexpr const char* Negative = "Bakiye eksiye dusemez.";
inline constexpr const char* BadRole = "Rol player veya admin olmali.";
// The range repeats the one Options::Parse enforces for --version-code; change both together.
inline constexpr const char* BadVersionCode = "Surum kodu 0 ile 2100000000 arasinda bir tam sayi olmali.";
// Ends in a colon and a space because the reason is meant to follow it.
inline constexpr const char* ReleaseRefused = "Surum yayimlanamadi: ";

inline constexpr const char* DiamondsDone = "Elmas bakiyesi guncellendi.";
inline constexpr const char* RoleDone = "Rol guncellendi.";
inline constexpr const char* RevokeDone = "Hesabin tum cihazlardaki oturumlari kapatildi.";
inline constexpr const char* ReleaseDone = "Surum yayimlandi.";

}  // namespace Match3::Server::AdminTexts
