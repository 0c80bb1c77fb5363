package android.content.res;

/** Desktop stand-in: the desktop has no app resources; only the failure to find one. */
public class Resources {
    private Resources() {}

    /** Thrown for a resource id that does not exist. */
    public static class NotFoundException extends RuntimeException {
        private static final long serialVersionUID = 1L;

        public NotFoundException() {
            super();
        }

        public NotFoundException(String name) {
            super(name);
        }

        public NotFoundException(String name, Exception cause) {
            super(name, cause);
        }
    }
}
