// Routes the account client's unanswered requests to the connection dialog of whichever shell is
// alive (the data layer reports them without knowing the interface).
#pragma once

namespace Match3::UI {

class ShellConnectionDialog {
public:
    ShellConnectionDialog() = delete;
    // Registers the route for the rest of the process; calling it again changes nothing.
    static void Install();
};

}  // namespace Match3::UI
