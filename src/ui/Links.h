/*
 * Turns each address macro into a typed constant in the links namespace, which is what callers
 * use. The guards let an earlier definition, such as a compiler flag, replace a default; it must
 * expand to a quoted string literal, and it has to be seen before this header is first included.
 */
#pragma once

// Addresses of the outside pages the game opens. They are build settings: define the macros to change them.

#ifndef KORVAXA_FACEBOOK_PAGE
#define KORVAXA_FACEBOOK_PAGE "https://www.facebook.com/korvaxa2"
#endif
#ifndef KORVAXA_FACEBOOK_MOBILE_PAGE
#define KORVAXA_FACEBOOK_MOBILE_PAGE "https://m.facebook.com/korvaxa2"
#endif
#ifndef KORVAXA_STUDIO_PAGE
#define KORVAXA_STUDIO_PAGE "https://korvaxa.example.org/studio"
#endif
#ifndef KORVAXA_GAME_PAGE
#define KORVAXA_GAME_PAGE "https://korvaxa.example.org/"
#endif
#ifndef KORVAXA_PRIVACY_PAGE
#define KORVAXA_PRIVACY_PAGE "https://korvaxa.example.org/privacy"
#endif
#ifndef KORVAXA_APP_STORE_REVIEWS
#define KORVAXA_APP_STORE_REVIEWS "https://apps.apple.com/app/id0000000000?action=write-review"
#endif
#ifndef KORVAXA_PLAY_STORE_PAGE
#define KORVAXA_PLAY_STORE_PAGE "https://play.google.com/store/apps/details?id=org.korvaxa.two"
#endif

namespace links {
// Inline constants are shared by the whole program, so every source file must be built with the
// same macro values.
inline constexpr const char* facebook = KORVAXA_FACEBOOK_PAGE;
inline constexpr const char* facebookMobile = KORVAXA_FACEBOOK_MOBILE_PAGE;
inline constexpr const char* studio = KORVAXA_STUDIO_PAGE;
inline constexpr const char* game = KORVAXA_GAME_PAGE;
inline constexpr const char* privacy = KORVAXA_PRIVACY_PAGE;
inline constexpr const char* appStoreReviews = KORVAXA_APP_STORE_REVIEWS;
inline constexpr const char* playStorePage = KORVAXA_PLAY_STORE_PAGE;
} // namespace links
