package b;

/** The second Ser, b's own. */
public class Ser implements java.io.Serializable {
    private String beta = "b";

    @Override
    public String toString() {
        return beta;
    }
}
