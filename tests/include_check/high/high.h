/*
 * Declares one function returning int and brings std::string to its includers.
 */
#pragma once
#include <string>
int High();
