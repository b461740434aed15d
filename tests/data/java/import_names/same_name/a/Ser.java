package a;

/** The first Ser, a's own. */
public class Ser {
    private int alpha = 1;

    public int first() {
        return alpha;
    }
}
