# Sources and tests of this window family.
