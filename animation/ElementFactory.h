#pragma once
// Element classes by keyword. Every keyword a picture may hold is known here; a keyword whose
// class is registered creates that class, any other known keyword a placeholder that keeps its
// line, and an unknown keyword (the comparison is exact and case-sensitive) nothing.
//
// An element family registers its classes in a function of its own file, called by one line in
// ElementRegistry.cpp: RegisterElementClass("LINE", &MakeElement<TLineGraph>);
#include "animation/Graph.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace velix::anx {

using TElementCreator = std::unique_ptr<TGraph> (*)(TPicture&, TVariableValues&);

template <class T>
std::unique_ptr<TGraph> MakeElement(TPicture& window, TVariableValues& vars) {
  return std::make_unique<T>(window, vars);
}

inline constexpr std::size_t kElementKeywordCount = 83;
// The keywords in the order of the comparison.
const std::array<std::string_view, kElementKeywordCount>& ElementKeywords();
bool IsElementKeyword(std::string_view keyword);

// Registers (or replaces) the class of a known keyword; false for an unknown keyword.
bool RegisterElementClass(std::string_view keyword, TElementCreator creator);

// A new element of the keyword's class (a placeholder when none is registered), or null for an
// unknown keyword. Not yet added to the window.
std::unique_ptr<TGraph> CreateElement(TPicture& window, std::string_view keyword);

// The predefined animations of the element palette: bitmap-sequence elements with preset
// frames, registered by class name ("TAgitator1Animation") and stored under their element's
// keyword. Registering replaces; creating an unregistered name gives null.
void RegisterAnimationClass(std::string_view className, TElementCreator creator);
std::unique_ptr<TGraph> CreateAnimation(TPicture& window, std::string_view className);

// The registrations of every element family (ElementRegistry.cpp); run once, on first use.
void RegisterAnimationElements();

}  // namespace velix::anx
