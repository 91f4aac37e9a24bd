// The catalogue's labels, built from its rows so a changed price changes its buttons too.
#include "Economy/Catalogue.h"

namespace Match3::Economy {

std::string Catalogue::DiamondsText(int price) { return std::to_string(price) + " ELMAS"; }

std::string Catalogue::StoreLabel(Grid::CellType type) {
    const Booster& booster = BoosterFor(type);
    return std::string(booster.name) + "  |  " + DiamondsText(booster.price);
}

std::string Catalogue::ToolbarLabel(Grid::CellType type) {
    const Booster& booster = BoosterFor(type);
    return std::string(booster.name) + "\n" + DiamondsText(booster.price);
}

std::string Catalogue::ContinueLabel() {
    return "+" + std::to_string(ContinueMoves) + " HAMLE  |  " + DiamondsText(ContinuePrice);
}

std::string Catalogue::RefillLabel() { return std::to_string(Capacity) + " CAN DOLDUR  |  " + DiamondsText(RefillPrice); }

}  // namespace Match3::Economy
