// The pictures live in the resource file compiled into this library.
