/*
 * Declares one function, which low.cpp defines to return 1.
 */
#pragma once
int Low();
