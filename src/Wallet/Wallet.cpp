// Which wallet serves the screens: the one place that tells a guest from a signed-in player.
#include "Wallet/Wallet.h"

#include "Data/AccountState.h"
#include "Wallet/AccountWallet.h"
#include "Wallet/GuestWallet.h"

namespace Match3::Wallet {

IWallet& Current() {
    // Both are stateless: what they answer lives in the ledgers and the account client.
    static GuestWallet guest;
    static AccountWallet account;
    if (Data::AccountState::LoggedIn()) return account;
    return guest;
}

}  // namespace Match3::Wallet
