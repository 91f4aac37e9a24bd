// What the account side announces to the interface, which decides where the player goes next. Both
// are published on the event bus; the reason to show waits in HomeNotice.
#pragma once

namespace Match3::Data {

// The server refused the start of a level attempt (no lives there, say); the attempt is over.
struct AttemptRefusedEvent {};

// The session ended (signed out, or the server no longer knows the token); the guest's values are back.
struct SignedOutEvent {};

}  // namespace Match3::Data
