# Sources of the equipment project's build.
